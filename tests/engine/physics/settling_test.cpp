// Settling: boxes buried under a resting column are held in place with their contacts kept, and
// move again as soon as something moves them or takes their support away.
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"

using namespace hs;
using hs::testing::MakeBox;

namespace {

std::vector<std::string> journal;

class Recorder : public Component {
public:
    void OnContactBegin(const Contact& c) override { Note("enter", c); }
    void OnContactEnd(const Contact& c) override { Note("exit", c); }

private:
    void Note(const char* what, const Contact& c) {
        journal.push_back(sceneObject()->name() + ":" + what + ":" + (c.other ? c.other->name() : "?"));
    }
};

class Settling : public hs::testing::PhysicsTest {
protected:
    static constexpr int kBoxes = 8;
    void SetUp() override {
        PhysicsTest::SetUp();
        journal.clear();
        floor = MakeBox("Floor", {0, -0.5f}, {10, 1}, false);
        for (int i = 0; i < kBoxes; ++i) {
            SceneObject* go = MakeBox("B" + std::to_string(i), {0, 0.5f + static_cast<float>(i)}, {1, 1}, true);
            go->Add<Recorder>();
            boxes.push_back(go->Get<RigidBody>());
        }
        Steps(150);  // three seconds: the column comes to rest and its lower part settles
    }
    int SettledCount() {
        int n = 0;
        for (RigidBody* b : boxes) n += b->IsSettled() ? 1 : 0;
        return n;
    }
    SceneObject* floor = nullptr;
    std::vector<RigidBody*> boxes;
};

TEST_F(Settling, BuriedBoxesSettleKeepingTheirContacts) {
    // Three boxes stay free on top; below them everything is held, and nothing is awake.
    for (int i = 0; i < kBoxes; ++i) EXPECT_EQ(boxes[i]->IsSettled(), i < kBoxes - 3) << "box " << i;
    EXPECT_EQ(World().awakeBodyCount(), 0);
    EXPECT_EQ(World().touchingContactCount(), kBoxes);  // floor–B0, B0–B1, …, B6–B7
    for (const std::string& line : journal) EXPECT_EQ(line.find(":exit:"), std::string::npos) << line;
    std::vector<Vector2> poses;
    for (RigidBody* b : boxes) poses.push_back(b->position());
    // Each object shows where its body came to rest, to the bit.
    for (RigidBody* b : boxes) EXPECT_EQ(Vector2(b->transform()->position()), b->position()) << b->name();
    Steps(250);
    for (int i = 0; i < kBoxes; ++i) EXPECT_EQ(boxes[i]->position(), poses[i]) << "box " << i;

    // A settled box that its owner makes static stays where it is; its pairs with the settled
    // box above carry on.
    journal.clear();
    boxes[0]->set_kind(BodyKind::Static);
    Steps(50);
    EXPECT_FALSE(boxes[0]->IsSettled());
    for (const std::string& line : journal) {
        EXPECT_EQ(line.find("B0:exit:B1"), std::string::npos) << line;
        EXPECT_EQ(line.find("B1:exit:B0"), std::string::npos) << line;
    }
    EXPECT_EQ(SettledCount(), kBoxes - 4);
}

TEST_F(Settling, ASettledColumnMovesAgainWhenDisturbed) {
    struct Case {
        const char* what;
        std::function<void()> act;
        int watched;    ///< the box that must have moved
        float minDrop;  ///< how far down it has to have come, at least; 0: moved sideways instead
    };
    const Case cases[] = {
        {"floor taken away", [this] { Destroy(floor); }, 0, 2.0f},
        {"middle box carried off",
         [this] {
             boxes[2]->set_position({5, 2.5f});
         },
         3, 0.9f},
        {"middle box destroyed", [this] { Destroy(boxes[2]->sceneObject()); }, 3, 0.9f},
        {"middle box switched off", [this] { boxes[2]->set_simulated(false); }, 3, 0.9f},
        {"bottom box pushed",
         [this] {
             boxes[0]->Push({20, 0}, ForceKind::Impulse);
         },
         0, 0},
        {"middle box given a speed",
         [this] {
             boxes[2]->set_velocity({3, 0});
         },
         2, 0},
        {"bottom box made static, then driven off",
         [this] {
             boxes[0]->set_kind(BodyKind::Static);
             Steps(5);
             boxes[0]->set_kind(BodyKind::Kinematic);
             boxes[0]->set_velocity({4, 0});
         },
         1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        boxes.clear();
        SetUp();
        ASSERT_EQ(SettledCount(), kBoxes - 3);
        RigidBody* watched = boxes[static_cast<size_t>(c.watched)];
        const Vector2 before = watched->position();
        c.act();
        Steps(100);
        const Vector2 after = watched->position();
        if (c.minDrop > 0) EXPECT_GT(before.y - after.y, c.minDrop) << "from " << before.y << " to " << after.y;
        else EXPECT_GT(std::fabs(after.x - before.x), 0.05f) << "from " << before.x << " to " << after.x;
    }
}

}  // namespace
