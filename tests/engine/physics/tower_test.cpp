// Tower stability under solver settings and drag: measured and printed, only the short column
// is asserted (if it falls, contacts or friction are broken, not the solver's limits).
#include <cstdio>
#include <string>

#include "tests/engine/physics/physics_fixture.h"
#include "tests/engine/physics/tower.h"

using namespace hs;
using hs::testing::RunTower;
using hs::testing::TowerOptions;

namespace {

class Tower : public hs::testing::PhysicsTest {};

TEST_F(Tower, ShortColumnStands) {
    TowerOptions o;
    o.boxes = 10;
    auto r = RunTower(o);
    EXPECT_EQ(r.standing, 10);
}

TEST_F(Tower, MeasureColumns) {
    struct Setting { const char* name; float drag; int vel, pos, sub; float drop; };
    const Setting settings[] = {
        {"defaults (8/3)", 0, 8, 3, 1, 0},
        {"drag 3", 3, 8, 3, 1, 0},
        {"iterations 20/10", 0, 20, 10, 1, 0},
        {"drag 3 + iterations 20/10", 3, 20, 10, 1, 0},
        {"4 sub-steps", 0, 8, 3, 4, 0},
        {"8 sub-steps, iterations 20/10", 0, 20, 10, 8, 0},
        {"dropped, defaults", 0, 8, 3, 1, 1.5f},
        {"dropped, drag 3", 3, 8, 3, 1, 1.5f},
    };
    std::printf("%-32s %8s %8s %8s\n", "setting", "N=10", "N=20", "N=40");
    for (const Setting& s : settings) {
        std::string row;
        char line[160];
        std::snprintf(line, sizeof line, "%-32s", s.name);
        row = line;
        for (int n : {10, 20, 40}) {
            Engine::Reset();
            Physics::ResetSettings();
            TowerOptions o;
            o.boxes = n;
            o.drag = s.drag;
            o.velocityIterations = s.vel;
            o.positionIterations = s.pos;
            o.subSteps = s.sub;
            o.dropInterval = s.drop;
            auto r = RunTower(o);
            std::snprintf(line, sizeof line, " %5d/%-2d", r.standing, n);
            row += line;
            RecordProperty(std::string(s.name) + " N=" + std::to_string(n), r.standing);
        }
        std::printf("%s\n", row.c_str());
    }
}

}  // namespace
