// The pose written back in one go, the rotation about z alone, and hooks changed while their
// phase runs.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/testing/engine_fixture.h"

using namespace hs;

namespace {

// Compares bit patterns instead of values, so 0.0 and -0.0 count as different, and a NaN matches a
// NaN with the same bits. Plain == would get both the other way round, and the tests below depend
// on the sign of zero.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool SameBits(const Quaternion& a, const Quaternion& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}
bool SameBits(const Vector3& a, const Vector3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

using PoseTest = hs::testing::EngineTest;

TEST_F(PoseTest, OnePoseWriteLandsWhereAPositionThenARotationWriteLands) {
    // A turned, scaled, moved parent, as the play field's canvas and the houses' layer are.
    SceneObject* parent = SceneObject::Create("Parent");
    parent->transform()->set_position({0.3f, -1.7f, 0});
    parent->transform()->set_rotation(Quaternion::FromEuler(0, 0, 17));
    parent->transform()->set_localScale({1 / 320.0f, 1 / 320.0f, 1 / 320.0f});
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    // Both children are attached in the same way, so a difference in their local values can only
    // come from how the pose was written.
    a->transform()->SetParent(parent->transform(), false);
    b->transform()->SetParent(parent->transform(), false);

    const Vector3 at{1.234f, 5.678f, 0.25f};
    const Quaternion turn = Quaternion::FromEuler(0, 0, -33.3f);
    a->transform()->set_position(at);
    a->transform()->set_rotation(turn);
    // Read after b is attached, so the counts below cover the pose writes and nothing from the
    // setup.
    const uint64_t before = b->transform()->version();
    b->transform()->set_pose(at, turn);
    EXPECT_TRUE(SameBits(a->transform()->localPosition(), b->transform()->localPosition()));
    EXPECT_TRUE(SameBits(a->transform()->localRotation(), b->transform()->localRotation()));
    EXPECT_TRUE(SameBits(a->transform()->position(), b->transform()->position()));
    // Position and rotation both changed, yet the version goes up by one step, not one for each of
    // them.
    EXPECT_EQ(b->transform()->version(), before + 1);

    // The pose it already has changes nothing; a new one is seen below it at once.
    SceneObject* child = SceneObject::Create("Child");
    child->transform()->SetParent(b->transform(), false);
    // Reading the child's world position here gives the later comparison its old value. It also
    // means that a position remembered from this read would show up as stale at the end of the
    // test.
    const Vector3 childWas = child->transform()->position();
    // Writes back the world pose that was just read. The version must stay at before + 1, so a
    // pose that is already in place is no change.
    b->transform()->set_pose(b->transform()->position(), b->transform()->rotation());
    EXPECT_EQ(b->transform()->version(), before + 1);
    // Moving x alone, with the turn unchanged, is enough to count as a new pose.
    b->transform()->set_pose({at.x + 1, at.y, at.z}, turn);
    EXPECT_EQ(b->transform()->version(), before + 2);
    EXPECT_FALSE(child->transform()->position() == childWas);
}

TEST(Rotation, AboutZAloneIsTheFullCompositionToTheBit) {
    // The turn of zero about x, the middle factor of the product below.
    const Quaternion none = Quaternion::FromAxisAngle(0, {1, 0, 0});
    // The angles take in both signed zeros, one close to zero, one just short of a half turn, and
    // two at or beyond a full turn.
    for (float z : {0.0f, -0.0f, 1e-7f, 17.5f, -90.0f, 179.999f, 360.0f, -1234.5f}) {
        const Quaternion full =
            Quaternion::FromAxisAngle(0, {0, 1, 0}) * none * Quaternion::FromAxisAngle(z, {0, 0, 1});
        EXPECT_TRUE(SameBits(Quaternion::FromEuler(0, 0, z), full)) << "z = " << z;
    }
    // A turn of -0 about x or y keeps its own (signed) zero, as before.
    const Quaternion negX = Quaternion::FromAxisAngle(-0.0f, {1, 0, 0});
    // The factors stand in the order y, x, z, although FromEuler takes its angles as x, y, z.
    const Quaternion full = Quaternion::FromAxisAngle(0, {0, 1, 0}) * negX * Quaternion::FromAxisAngle(30, {0, 0, 1});
    // -0.0f == 0 is true in C++, so a shortcut for "no turn about x" chosen by == would also take
    // this case. The bitwise comparison shows whether the sign of the zero got lost.
    EXPECT_TRUE(SameBits(Quaternion::FromEuler(-0.0f, 0, 30), full));
    // With three turns that are not zero the order of the factors matters, so this pins the
    // general case as well.
    EXPECT_TRUE(SameBits(Quaternion::FromEuler(10, 20, 30),
                         Quaternion::FromAxisAngle(20, {0, 1, 0}) * Quaternion::FromAxisAngle(10, {1, 0, 0}) *
                             Quaternion::FromAxisAngle(30, {0, 0, 1})));
}

using HookTest = hs::testing::EngineTest;

TEST_F(HookTest, APassRunsTheHooksItStartedWith) {
    std::vector<std::string> ran;
    // The hooks hold a reference to the local vector, so none of them may outlive this test. That
    // is why the end of the test removes the ones still registered.
    Engine::AddHook(Phase::AfterFrame, "first", [&] {
        ran.push_back("first");
        // Replaced, removed and added while the pass runs: this pass keeps what it started with.
        Engine::AddHook(Phase::AfterFrame, "second", [&] { ran.push_back("second, replaced"); });
        // "third" has not had its turn yet when it is removed here, and it still runs in this
        // pass.
        Engine::RemoveHook(Phase::AfterFrame, "third");
        Engine::AddHook(Phase::AfterFrame, "fourth", [&] { ran.push_back("fourth"); });
    });
    Engine::AddHook(Phase::AfterFrame, "second", [&] { ran.push_back("second"); });
    Engine::AddHook(Phase::AfterFrame, "third", [&] { ran.push_back("third"); });
    Engine::Frame(1.0f / 60);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
    ran.clear();
    // Left in place, "first" would run in the next frame too, log itself and register its hooks
    // again.
    Engine::RemoveHook(Phase::AfterFrame, "first");
    Engine::Frame(1.0f / 60);
    // The second pass shows all three changes: "second" has its new body, "third" is gone and
    // "fourth" has joined.
    EXPECT_EQ(ran, (std::vector<std::string>{"second, replaced", "fourth"}));
    Engine::RemoveHook(Phase::AfterFrame, "second");
    Engine::RemoveHook(Phase::AfterFrame, "fourth");
}

}  // namespace
