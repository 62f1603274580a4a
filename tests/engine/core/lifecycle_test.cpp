// The lifecycle contract of component.h, as a table of scenarios over a recording component.
#include <string>
#include <vector>

#include "tests/testing/engine_fixture.h"

using namespace hs;

namespace {
// Shared by the recorders and the scripts, which add "--" markers of their own to show between
// which steps a call fell. It has to be cleared before each scenario.
std::vector<std::string> g_events;

class Recorder : public Component {
public:
    // Copied into tagName at construction, because on an active object OnCreate runs inside Add,
    // before the caller could set a tag. A script that changes it has to put "r" back for the next
    // one.
    static inline std::string nextTag = "r";
    std::string tagName = nextTag;
    void OnCreate() override { g_events.push_back(tagName + ":OnCreate"); }
    void OnActivate() override { g_events.push_back(tagName + ":OnActivate"); }
    void OnStart() override { g_events.push_back(tagName + ":OnStart"); }
    void OnFrame() override {
        if (recordUpdate) g_events.push_back(tagName + ":OnFrame");
    }
    void OnDeactivate() override { g_events.push_back(tagName + ":OnDeactivate"); }
    void OnDestroy() override { g_events.push_back(tagName + ":OnDestroy"); }
    // Off by default, so that scenarios which run a frame for another reason do not list OnFrame.
    // Only that event depends on it; the others are recorded regardless.
    bool recordUpdate = false;
};

// The script drives the engine and the resulting g_events must equal the expected list exactly, so
// an extra or misplaced call fails as surely as one left out.
struct Case {
    const char* name;
    std::function<void()> script;
    std::vector<std::string> expected;
};

class Lifecycle : public hs::testing::EngineTest {};

TEST_F(Lifecycle, Table) {
    std::vector<Case> cases = {
        {"add to active object", [] { SceneObject::Create("a")->Add<Recorder>(); }, {"r:OnCreate", "r:OnActivate"}},
        {"add to inactive object, then activate",
         [] {
             auto* g = SceneObject::Create("a");
             g->SetActive(false);
             g->Add<Recorder>();
             // The marker comes out ahead of OnCreate, which shows that adding to an inactive
             // object calls nothing until it is activated.
             g_events.push_back("--activate");
             g->SetActive(true);
         },
         {"--activate", "r:OnCreate", "r:OnActivate"}},
        {"start comes in the next frame, once",
         [] {
             auto* r = SceneObject::Create("a")->Add<Recorder>();
             // Set after Add, which is early enough: OnFrame does not run before the first frame,
             // and there it follows OnStart.
             r->recordUpdate = true;
             g_events.push_back("--frame");
             Engine::Frame(1 / 60.f);
             g_events.push_back("--frame");
             Engine::Frame(1 / 60.f);
         },
         {"r:OnCreate", "r:OnActivate", "--frame", "r:OnStart", "r:OnFrame", "--frame", "r:OnFrame"}},
        {"deactivate and reactivate",
         [] {
             auto* g = SceneObject::Create("a");
             g->Add<Recorder>();
             g->SetActive(false);
             g->SetActive(true);
         },
         {"r:OnCreate", "r:OnActivate", "r:OnDeactivate", "r:OnActivate"}},
        {"disable the component",
         [] {
             auto* r = SceneObject::Create("a")->Add<Recorder>();
             // Turning the component off and on gives the same calls as toggling its object:
             // OnCreate is not repeated.
             r->set_enabled(false);
             r->set_enabled(true);
         },
         {"r:OnCreate", "r:OnActivate", "r:OnDeactivate", "r:OnActivate"}},
        {"deactivating a parent reaches the child",
         [] {
             auto* p = SceneObject::Create("p");
             auto* c = SceneObject::Create("c", p->transform());
             Recorder::nextTag = "child";
             c->Add<Recorder>();
             Recorder::nextTag = "r";
             p->SetActive(false);
         },
         {"child:OnCreate", "child:OnActivate", "child:OnDeactivate"}},
        {"destroy is deferred to the end of the frame",
         [] {
             auto* g = SceneObject::Create("a");
             g->Add<Recorder>();
             // Only marks the object. It still gets its OnStart in the coming frame, and the two
             // teardown calls follow at that frame's end.
             Destroy(g);
             g_events.push_back("--frame");
             Engine::Frame(1 / 60.f);
         },
         {"r:OnCreate", "r:OnActivate", "--frame", "r:OnStart", "r:OnDeactivate", "r:OnDestroy"}},
        {"destroying an object never awoken calls nothing",
         [] {
             auto* g = SceneObject::Create("a");
             // Inactive before the component arrives, so OnCreate never runs, and destruction then
             // owes it neither OnDeactivate nor OnDestroy.
             g->SetActive(false);
             g->Add<Recorder>();
             DestroyNow(g);
         },
         {}},
        {"template: awake after the whole tree is built",
         [] {
             Template p{"P", [](Transform* parent) {
                            auto* g = SceneObject::Create("root", parent);
                            auto* r = g->Add<Recorder>();
                            g_events.push_back("--built");
                            // Changed after Add but before the builder returns. The recorded calls
                            // carry "designer", so OnCreate already sees values that the template
                            // sets late.
                            r->tagName = "designer";
                            return g;
                        }};
             Spawn(p);
         },
         {"--built", "designer:OnCreate", "designer:OnActivate"}},
    };
    for (auto& c : cases) {
        // The reset comes before the clear, so that whatever the previous scenario's objects
        // record while being torn down is wiped and does not end up in this one's list.
        Engine::Reset();
        g_events.clear();
        c.script();
        EXPECT_EQ(g_events, c.expected) << "case: " << c.name;
    }
}

// A component may pause its OnFrame calls while it has nothing to do in them; its other calls
// go on, and a resume takes effect within the pass when the pass has not reached it yet.
TEST_F(Lifecycle, PausedFrameCallsSkipOnlyOnFrame) {
    // Exposes PauseFrameCalls to the test and lets one instance resume another from within the
    // pass, where the order of the live list matters.
    struct Sleeper : Component {
        std::string tag;
        Sleeper* wakes = nullptr;  // resumed from this one's OnFrame
        void Pause(bool p) { PauseFrameCalls(p); }
        void OnFrame() override {
            g_events.push_back(tag + ":OnFrame");
            if (wakes) wakes->Pause(false);
        }
        void OnLateFrame() override { g_events.push_back(tag + ":OnLateFrame"); }
    };
    auto make = [](const std::string& tag) {
        auto* s = SceneObject::Create(tag)->Add<Sleeper>();
        s->tag = tag;
        return s;
    };
    std::vector<SceneObject*> fillers;  // ahead of them in the live list, removed at the end
    for (int i = 0; i < 100; ++i) fillers.push_back(SceneObject::Create("filler"));
    // Their recordUpdate stays off, so these recorders fill the list without adding frame events.
    for (SceneObject* go : fillers) go->Add<Recorder>();
    Sleeper* early = make("early");
    Sleeper* waker = make("waker");
    Sleeper* late = make("late");
    // One frame gets everything started before the pauses, and the clear below drops the events
    // recorded up to then.
    Frames(1);
    early->Pause(true);
    late->Pause(true);
    g_events.clear();
    Frames(1);
    // The two paused components lose OnFrame but keep OnLateFrame, and the order is still that of
    // creation.
    EXPECT_EQ(
        g_events,
        (std::vector<std::string>{"waker:OnFrame", "early:OnLateFrame", "waker:OnLateFrame", "late:OnLateFrame"}));

    // The waker resumes both: the one after it in the pass at once, the one before it next frame.
    waker->wakes = late;
    g_events.clear();
    // The pass reaches waker before late, so late gets its OnFrame in this same frame. It stays
    // resumed from here on.
    Frames(1);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"waker:OnFrame", "late:OnFrame", "early:OnLateFrame", "waker:OnLateFrame",
                                        "late:OnLateFrame"}));
    waker->wakes = early;
    // This frame resumes early after the pass has gone by its place, so its events are dropped.
    // The next frame shows early back at the front, not moved to the end.
    Frames(1);
    g_events.clear();
    Frames(1);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"early:OnFrame", "waker:OnFrame", "late:OnFrame", "early:OnLateFrame",
                                        "waker:OnLateFrame", "late:OnLateFrame"}));

    // The pause stays with its component when the live list is compacted after many removals.
    waker->wakes = nullptr;
    // Paused again just before the 100 objects ahead of it go, so its place in the list shifts
    // while the pause is in force. If the pause belonged to the position, another component would
    // fall silent instead.
    early->Pause(true);
    for (SceneObject* go : fillers) Destroy(go);
    // The fillers go at the end of the first of these frames and record their own teardown, which
    // is why the events are cleared before the frame that is checked.
    Frames(2);
    g_events.clear();
    Frames(1);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"waker:OnFrame", "late:OnFrame", "early:OnLateFrame", "waker:OnLateFrame",
                                        "late:OnLateFrame"}));
}

TEST_F(Lifecycle, RefTestsFalseAfterDestruction) {
    auto* g = SceneObject::Create("a");
    auto* r = g->Add<Recorder>();
    // One Ref each to the object, a component and its transform, as the three have to become false
    // together when the object goes.
    Ref<SceneObject> rg(g);
    Ref<Recorder> rr(r);
    Ref<Transform> rt(g->transform());
    Destroy(g);
    EXPECT_TRUE(rg && rr && rt) << "destruction is deferred";
    EXPECT_TRUE(g->destroyRequested());
    Frames(1);
    EXPECT_FALSE(rg);
    EXPECT_FALSE(rr);
    EXPECT_FALSE(rt);
    // A dead Ref gives null from get() too, so callers do not receive a dangling pointer.
    EXPECT_EQ(rr.get(), nullptr);
}

// Destroys its neighbours and itself in the middle of the frame pass. This relies on Destroy being
// deferred: the objects last until the frame ends, and the killer goes with them, so the stale
// victim pointers are not used in a second pass.
TEST_F(Lifecycle, DestroyInsideUpdateIsSafe) {
    struct Killer : Component {
        std::vector<SceneObject*> victims;
        void OnFrame() override {
            for (auto* v : victims) Destroy(v);
            Destroy(sceneObject());
        }
    };
    std::vector<SceneObject*> all;
    for (int i = 0; i < 5; ++i) all.push_back(SceneObject::Create("v"));
    for (auto* v : all) v->Add<Recorder>()->recordUpdate = true;
    auto* k = SceneObject::Create("k")->Add<Killer>();
    k->victims = all;
    Frames(3);
    // Nothing is left at the top of the scene: the five victims and the killer are gone.
    EXPECT_TRUE(Scenes::Active().roots().empty());
}

TEST_F(Lifecycle, ComponentsFoundInParentsAndChildren) {
    auto* p = SceneObject::Create("p");
    auto* c = SceneObject::Create("c", p->transform());
    auto* gc = SceneObject::Create("gc", c->transform());
    auto* rp = p->Add<Recorder>();
    auto* rgc = gc->Add<Recorder>();
    // The search begins at the object itself, so gc finds its own recorder. The middle object has
    // none and goes up to that of p.
    EXPECT_EQ(gc->FindInParents<Recorder>(), rgc);
    EXPECT_EQ(c->FindInParents<Recorder>(), rp);
    // The starting object counts as well: one recorder on p and one on its grandchild.
    EXPECT_EQ(p->FindAllInChildren<Recorder>().size(), 2u);
    // Inactive objects are left out by default; passing true brings them back in.
    gc->SetActive(false);
    EXPECT_EQ(p->FindAllInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(p->FindAllInChildren<Recorder>(true).size(), 2u);
}

TEST_F(Lifecycle, SiblingOrderAndReparenting) {
    auto* p = SceneObject::Create("p");
    auto* a = SceneObject::Create("a", p->transform());
    auto* b = SceneObject::Create("b", p->transform());
    auto* c = SceneObject::Create("c", p->transform());
    // The order becomes c, a, b, which moves a to index 1 and b to index 2.
    c->transform()->MoveToFirst();
    EXPECT_EQ(p->transform()->child(0), c->transform());
    EXPECT_EQ(a->transform()->siblingIndex(), 1);
    EXPECT_EQ(b->transform()->siblingIndex(), 2);
    p->transform()->set_position({10, 0, 0});
    a->transform()->set_localPosition({1, 2, 0});
    // With true the world position is kept: (10, 0, 0) + (1, 2, 0) = (11, 2, 0). The parent is
    // left with b and c.
    a->transform()->SetParent(nullptr, true);
    EXPECT_EQ(a->transform()->position(), Vector3(11, 2, 0));
    EXPECT_EQ(p->transform()->childCount(), 2);
    // c is still a child of p, so this would close a cycle in the tree and is refused with an
    // exception.
    EXPECT_THROW(p->transform()->SetParent(c->transform()), std::logic_error);
}

TEST_F(Lifecycle, WorldPoseThroughRotatedScaledParent) {
    auto* p = SceneObject::Create("p");
    p->transform()->set_localScale({2, 2, 1});
    p->transform()->set_localAngles({0, 0, 90});
    auto* c = SceneObject::Create("c", p->transform());
    c->transform()->set_localPosition({1, 0, 0});
    // The parent's scale comes first and its rotation second: (1, 0, 0) doubles to (2, 0, 0), and
    // the quarter turn takes it to (0, 2, 0).
    Vector3 w = c->transform()->position();
    EXPECT_NEAR(w.x, 0, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    EXPECT_NEAR(c->transform()->angles().z, 90, 1e-3);
    // The setter applies the inverse: (0, 4, 0) turned back is (4, 0, 0), and halved it is a local
    // x of 2. In the child's own space that world point is then the origin.
    c->transform()->set_position({0, 4, 0});
    EXPECT_NEAR(c->transform()->localPosition().x, 2, 1e-5);
    EXPECT_NEAR(c->transform()->WorldToLocal({0, 4, 0}).length(), 0, 1e-5);
}

}  // namespace
