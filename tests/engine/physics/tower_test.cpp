// A short column must stand: if it falls, contacts or friction are broken, not the solver's
// limits. How taller columns fare under other solver settings is measured by bench_physics.
#include "tests/engine/physics/tower.h"
#include "tests/engine/physics/physics_fixture.h"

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

}  // namespace
