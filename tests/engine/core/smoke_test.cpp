/*
 * Checks that a destroyed object and its handle last until the frame ends.
 */
#include "tests/testing/engine_fixture.h"
using namespace hs;
class Smoke : public hs::testing::EngineTest {};
TEST_F(Smoke, CreatesAndDestroys) {
    auto* go = GameObject::Create("a");
    Ref<GameObject> r(go);
    EXPECT_TRUE(r);
    Destroy(go);
    EXPECT_TRUE(r);
    Frames(1);
    EXPECT_FALSE(r);
}
