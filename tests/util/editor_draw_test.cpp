// Gizmo outlines: the points each shape is outlined by, and the lines handed to the overlay.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "tests/testing/engine_fixture.h"
#include "util/EditorDrawExtensions.h"

using namespace hs;
using namespace hs::util;

namespace {

// Checks gizmo outlines at two levels: the builders' corner points, and the lines that the draw
// calls add to the shared debug list. That list, the colour and the duration are static and
// outlive a test, so the setup resets them all. Tests that count lines after an earlier draw must
// empty the list again first.
class EditorDrawTest : public hs::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The huge time lies past the end of any line, so this empties the list.
        DebugLines::Prune(1e30);
        EditorDrawExtensions::color = Color::white();
        EditorDrawExtensions::duration = 0;
    }
    static const std::vector<DebugLine>& Lines() { return DebugLines::All(); }
};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(EditorDrawTest, PointsAreClosedOneIsAZeroLineNoneIsNothing) {
    EditorDrawExtensions::DrawPoints(std::vector<Vector3>{});
    EXPECT_TRUE(Lines().empty());
    EditorDrawExtensions::DrawPoints(std::vector<Vector3>{{1, 2, 3}});
    ASSERT_EQ(Lines().size(), 1u);
    ExpectNear(Lines()[0].from, Lines()[0].to);
    DebugLines::Prune(1e30);
    EditorDrawExtensions::color = Color{1, 0, 0, 1};
    EditorDrawExtensions::DrawPoints(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    // Three points give three lines, since the last one leads back to the first point.
    ASSERT_EQ(Lines().size(), 3u);
    ExpectNear(Lines()[2].from, {1, 1, 0});
    ExpectNear(Lines()[2].to, {0, 0, 0});
    EXPECT_EQ(Lines()[0].color, (Color{1, 0, 0, 1})) << "the colour the caller set";
}

TEST_F(EditorDrawTest, CircleSectorRectTrajectoryAndSweep) {
    const auto circle = EditorDrawExtensions::CircularPoints({1, 1, 5}, 2);
    // 36 points are 10 degrees apart, so index 9 is the one at 90 degrees.
    ASSERT_EQ(circle.size(), 36u);
    ExpectNear(circle[0], {3, 1, 5});
    ExpectNear(circle[9], {1, 3, 5});

    const auto sector = EditorDrawExtensions::SectorPoints({0, 0, 1}, 90, 90, 1);
    // The centre plus 37 arc points, both ends included. An opening of 90 about 90 runs from 45 to
    // 135.
    ASSERT_EQ(sector.size(), 38u);
    ExpectNear(sector[0], {0, 0, 1});
    ExpectNear(sector[1], {std::cos(45 * 0.017453292f), std::sin(45 * 0.017453292f), 1});
    ExpectNear(sector[37], {std::cos(135 * 0.017453292f), std::sin(135 * 0.017453292f), 1});
    // A full turn: the circle plus the two radii to its seam, and the middle radius.
    EditorDrawExtensions::DrawSector({0, 0, 0}, 360, 0, 1);
    // The 38 points make 38 closed lines, and the middle radius is the last, at index 38.
    ASSERT_EQ(Lines().size(), 39u);
    ExpectNear(Lines()[38].to, {1, 0, 0});
    DebugLines::Prune(1e30);

    // The length is centred on the given point: before turning, x runs from -1 to 3.
    const auto rect = EditorDrawExtensions::RectPoints({1, 0, 4}, 4, 2, 90);
    ASSERT_EQ(rect.size(), 4u);
    ExpectNear(rect[0], {2, -2, 0});  // (-1, -1) turned a quarter about (1, 0)
    ExpectNear(rect[2], {0, 2, 0});

    // The last argument is half the band's width, and z is flattened to 0.
    const auto band = EditorDrawExtensions::TrajectoryPoints({0, 0, 3}, {4, 0, 3}, 0.5f);
    ExpectNear(band[0], {0, 0.5f, 0});
    ExpectNear(band[1], {4, 0.5f, 0});
    ExpectNear(band[2], {4, -0.5f, 0});
    ExpectNear(band[3], {0, -0.5f, 0});

    // Both ends are drawn in by the radius, so the outline spans x 1 to 3 instead of 0 to 4.
    const auto sweep = EditorDrawExtensions::MobileCollisionPoints({0, 0, 0}, {4, 0, 0}, 1);
    ExpectNear(sweep[0], {1, 1, 0});
    ExpectNear(sweep[1], {1, -1, 0});
    ExpectNear(sweep[2], {3, -1, 0});
    ExpectNear(sweep[3], {3, 1, 0});
}

}  // namespace
