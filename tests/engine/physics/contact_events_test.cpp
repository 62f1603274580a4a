// Contact begin/end events: queued by Box2D, delivered after the step to every component of
// both objects with the other object; simulation switch, destruction and body-type changes.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"

using namespace hs;
using hs::testing::MakeBox;

namespace {

std::vector<std::string> journal;

// Appends "tag:enter:Other" / "tag:exit:Other"; also notes whether the pose was already pulled.
class Recorder : public Component {
public:
    std::string tag;
    bool poseSynced = true;
    void OnContactBegin(const Contact& c) override { Note("enter", c); }
    void OnContactEnd(const Contact& c) override { Note("exit", c); }

private:
    void Note(const char* what, const Contact& c) {
        journal.push_back(tag + ":" + what + ":" + (c.other ? c.other->name() : "?"));
        if (auto* rb = Get<RigidBody>()) poseSynced = poseSynced && Vector2(transform()->position()) == rb->position();
    }
};

// Box2D decides which collider of a pair is "A"; the order between the two objects is not part
// of the contract, the order of components on one object is.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

Recorder* Listen(SceneObject* go, const std::string& tag) {
    auto* r = go->Add<Recorder>();
    r->tag = tag;
    return r;
}

class ContactEvents : public hs::testing::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        journal.clear();
        floor = MakeBox("Floor", {0, -0.5f}, {10, 1}, false);
        box = MakeBox("Box", {0, 0.6f}, {1, 1}, true);
    }
    // Steps until the box has touched the floor (a few steps of falling 0.1 m).
    void Land() {
        for (int i = 0; i < 50 && journal.empty(); ++i) Steps(1);
        ASSERT_FALSE(journal.empty()) << "box never touched the floor";
    }
    SceneObject* floor = nullptr;
    SceneObject* box = nullptr;
};

TEST_F(ContactEvents, BeginReachesEveryComponentOfBothObjectsWithTheOtherObject) {
    Recorder* a = Listen(box, "box1");
    Listen(box, "box2");
    Listen(floor, "floor");
    Land();
    EXPECT_EQ(Sorted(journal), (std::vector<std::string>{"box1:enter:Floor", "box2:enter:Floor", "floor:enter:Box"}));
    auto at = [&](const char* s) { return std::find(journal.begin(), journal.end(), s) - journal.begin(); };
    EXPECT_LT(at("box1:enter:Floor"), at("box2:enter:Floor"));
    EXPECT_TRUE(a->poseSynced) << "event delivered before the body pose was written back";
    // Resting contact: no further events.
    journal.clear();
    Steps(30);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ContactEvents, CollisionCarriesBothSidesAndImpactData) {
    struct Probe : Component {
        Contact seen;
        int calls = 0;
        void OnContactBegin(const Contact& c) override {
            seen = c;
            ++calls;
        }
    };
    auto* probe = box->Add<Probe>();
    box->Get<RigidBody>()->set_velocity({0, -3});
    for (int i = 0; i < 20 && !probe->calls; ++i) Steps(1);
    ASSERT_EQ(probe->calls, 1);
    const Contact& c = probe->seen;
    EXPECT_EQ(c.other.get(), floor);
    EXPECT_EQ(c.otherCollider.get(), floor->Get<BoxCollider>());
    EXPECT_EQ(c.ownCollider.get(), box->Get<BoxCollider>());
    EXPECT_FALSE(c.otherBody) << "the floor is a static collider without a body";
    EXPECT_EQ(c.ownBody.get(), box->Get<RigidBody>());
    ASSERT_EQ(c.pointCount(), 2);  // a box flat on the floor touches along an edge
    for (auto& p : c.points) {
        EXPECT_NEAR(p.normal.y, 1.f, 1e-4f) << "normal points from the floor towards the box";
        EXPECT_NEAR(p.point.y, 0.f, 0.05f);
    }
    EXPECT_GT(c.relativeVelocity.y, 2.5f) << "the floor moves up relative to the falling box";
}

TEST_F(ContactEvents, SwitchingSimulationOffEndsContactsAndOnBeginsThemAgain) {
    Listen(box, "box");
    Listen(floor, "floor");
    Land();
    journal.clear();
    auto* rb = box->Get<RigidBody>();
    rb->set_simulated(false);
    EXPECT_TRUE(journal.empty()) << "events wait for the step";
    Steps(1);
    EXPECT_EQ(Sorted(journal), (std::vector<std::string>{"box:exit:Floor", "floor:exit:Box"}));
    EXPECT_EQ(World().touchingContactCount(), 0);
    Vector3 parked = box->transform()->position();
    Steps(20);
    EXPECT_EQ(box->transform()->position(), parked) << "an unsimulated body does not fall";
    journal.clear();
    rb->set_simulated(true);
    Steps(2);
    EXPECT_EQ(Sorted(journal), (std::vector<std::string>{"box:enter:Floor", "floor:enter:Box"}));
}

TEST_F(ContactEvents, DestroyedObjectsQueuedEventsAreDropped) {
    // Two boxes land in the same step; the first callback destroys both at once. Every event
    // still queued for them (their other enters, and the exits Box2D reports as their bodies go)
    // is dropped.
    struct Killer : Component {
        std::vector<SceneObject*> victims;
        void OnContactBegin(const Contact&) override {
            journal.push_back("kill");
            for (SceneObject* v : victims) DestroyNow(v);
            victims.clear();
        }
    };
    SceneObject* twin = MakeBox("Twin", {3, 0.6f}, {1, 1}, true);
    auto* killer = floor->Add<Killer>();
    killer->victims = {box, twin};
    Listen(box, "box");
    Listen(twin, "twin");
    Listen(floor, "floor");
    Land();
    EXPECT_EQ(journal.back(), "kill") << ::testing::PrintToString(journal);
    EXPECT_LE(journal.size(), 2u) << ::testing::PrintToString(journal);
    journal.clear();
    Steps(3);
    EXPECT_TRUE(journal.empty()) << ::testing::PrintToString(journal);
    EXPECT_EQ(World().bodyCount(), 1);
}

TEST_F(ContactEvents, DeferredDestructionDropsTheEndEvent) {
    Listen(floor, "floor");
    Land();
    journal.clear();
    Destroy(box);
    Frames(1, 0);  // end of frame: the box goes, Box2D ends its contact
    Steps(2);
    EXPECT_TRUE(journal.empty()) << ::testing::PrintToString(journal);
    EXPECT_EQ(World().bodyCount(), 1);
}

TEST_F(ContactEvents, DeactivatedObjectEndsItsContactsForTheOtherSide) {
    Listen(box, "box");
    Listen(floor, "floor");
    Land();
    journal.clear();
    box->SetActive(false);
    Steps(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"floor:exit:Box"}));
    EXPECT_EQ(World().bodyCount(), 1);
}

TEST_F(ContactEvents, BodyTypeChangeKeepsTouchingContactsWithoutFlicker) {
    SceneObject* top = MakeBox("Top", {0, 1.6f}, {1, 1}, true);
    Listen(box, "box");
    Listen(top, "top");
    Steps(60);
    journal.clear();
    // Box2D rebuilds the contacts of a body whose type changes; a pair that still touches
    // must not see exit/enter, and a pair that can no longer touch (static on static) ends.
    box->Get<RigidBody>()->set_kind(BodyKind::Static);
    Steps(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"box:exit:Floor"}));
    EXPECT_EQ(World().touchingContactCount(), 1);
}

TEST_F(ContactEvents, TriggerContactsAreNotCollisions) {
    box->Get<BoxCollider>()->set_sensor(true);
    Listen(box, "box");
    Listen(floor, "floor");
    Steps(30);
    EXPECT_TRUE(journal.empty());
    EXPECT_LT(box->transform()->position().y, -0.5f) << "a trigger falls through";
}

TEST_F(ContactEvents, ColliderOnChildReportsToItsObjectAndToTheBodyObject) {
    SceneObject* holder = SceneObject::Create("Holder");
    holder->transform()->set_position({3, 0.6f});
    holder->Add<RigidBody>();
    SceneObject* piece = SceneObject::Create("Piece", holder->transform());
    piece->Add<BoxCollider>();
    Listen(holder, "holder");
    Listen(piece, "piece");
    for (int i = 0; i < 50 && journal.empty(); ++i) Steps(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"piece:enter:Floor", "holder:enter:Floor"}))
        << "the collider's object first, then the body's";
    EXPECT_EQ(piece->Get<BoxCollider>()->body(), holder->Get<RigidBody>());
}

}  // namespace
