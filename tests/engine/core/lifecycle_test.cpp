// The lifecycle contract of component.h, as a table of scenarios over a recording component.
#include <string>
#include <vector>

#include "tests/testing/engine_fixture.h"

using namespace hs;

namespace {
std::vector<std::string> g_events;

class Recorder : public Component {
public:
    static inline std::string nextTag = "r";
    std::string tagName = nextTag;
    void Awake() override { g_events.push_back(tagName + ":Awake"); }
    void OnEnable() override { g_events.push_back(tagName + ":OnEnable"); }
    void Start() override { g_events.push_back(tagName + ":Start"); }
    void Update() override { if (recordUpdate) g_events.push_back(tagName + ":Update"); }
    void OnDisable() override { g_events.push_back(tagName + ":OnDisable"); }
    void OnDestroy() override { g_events.push_back(tagName + ":OnDestroy"); }
    bool recordUpdate = false;
};

struct Case {
    const char* name;
    std::function<void()> script;
    std::vector<std::string> expected;
};

class Lifecycle : public hs::testing::EngineTest {};

TEST_F(Lifecycle, Table) {
    std::vector<Case> cases = {
        {"add to active object", [] { GameObject::Create("a")->AddComponent<Recorder>(); },
         {"r:Awake", "r:OnEnable"}},
        {"add to inactive object, then activate",
         [] {
             auto* g = GameObject::Create("a");
             g->SetActive(false);
             g->AddComponent<Recorder>();
             g_events.push_back("--activate");
             g->SetActive(true);
         },
         {"--activate", "r:Awake", "r:OnEnable"}},
        {"start comes in the next frame, once",
         [] {
             auto* r = GameObject::Create("a")->AddComponent<Recorder>();
             r->recordUpdate = true;
             g_events.push_back("--frame");
             Engine::Frame(1 / 60.f);
             g_events.push_back("--frame");
             Engine::Frame(1 / 60.f);
         },
         {"r:Awake", "r:OnEnable", "--frame", "r:Start", "r:Update", "--frame", "r:Update"}},
        {"deactivate and reactivate",
         [] {
             auto* g = GameObject::Create("a");
             g->AddComponent<Recorder>();
             g->SetActive(false);
             g->SetActive(true);
         },
         {"r:Awake", "r:OnEnable", "r:OnDisable", "r:OnEnable"}},
        {"disable the component",
         [] {
             auto* r = GameObject::Create("a")->AddComponent<Recorder>();
             r->set_enabled(false);
             r->set_enabled(true);
         },
         {"r:Awake", "r:OnEnable", "r:OnDisable", "r:OnEnable"}},
        {"deactivating a parent reaches the child",
         [] {
             auto* p = GameObject::Create("p");
             auto* c = GameObject::Create("c", p->transform());
             Recorder::nextTag = "child";
             c->AddComponent<Recorder>();
             Recorder::nextTag = "r";
             p->SetActive(false);
         },
         {"child:Awake", "child:OnEnable", "child:OnDisable"}},
        {"destroy is deferred to the end of the frame",
         [] {
             auto* g = GameObject::Create("a");
             g->AddComponent<Recorder>();
             Destroy(g);
             g_events.push_back("--frame");
             Engine::Frame(1 / 60.f);
         },
         {"r:Awake", "r:OnEnable", "--frame", "r:Start", "r:OnDisable", "r:OnDestroy"}},
        {"destroying an object never awoken calls nothing",
         [] {
             auto* g = GameObject::Create("a");
             g->SetActive(false);
             g->AddComponent<Recorder>();
             DestroyImmediate(g);
         },
         {}},
        {"template: awake after the whole tree is built",
         [] {
             Prefab p{"P", [](Transform* parent) {
                          auto* g = GameObject::Create("root", parent);
                          auto* r = g->AddComponent<Recorder>();
                          g_events.push_back("--built");
                          r->tagName = "designer";
                          return g;
                      }};
             Instantiate(p);
         },
         {"--built", "designer:Awake", "designer:OnEnable"}},
    };
    for (auto& c : cases) {
        Engine::Reset();
        g_events.clear();
        c.script();
        EXPECT_EQ(g_events, c.expected) << "case: " << c.name;
    }
}

TEST_F(Lifecycle, RefTestsFalseAfterDestruction) {
    auto* g = GameObject::Create("a");
    auto* r = g->AddComponent<Recorder>();
    Ref<GameObject> rg(g);
    Ref<Recorder> rr(r);
    Ref<Transform> rt(g->transform());
    Destroy(g);
    EXPECT_TRUE(rg && rr && rt) << "destruction is deferred";
    EXPECT_TRUE(g->destroyRequested());
    Frames(1);
    EXPECT_FALSE(rg);
    EXPECT_FALSE(rr);
    EXPECT_FALSE(rt);
    EXPECT_EQ(rr.get(), nullptr);
}

TEST_F(Lifecycle, DestroyInsideUpdateIsSafe) {
    struct Killer : Component {
        std::vector<GameObject*> victims;
        void Update() override {
            for (auto* v : victims) Destroy(v);
            Destroy(gameObject());
        }
    };
    std::vector<GameObject*> all;
    for (int i = 0; i < 5; ++i) all.push_back(GameObject::Create("v"));
    for (auto* v : all) v->AddComponent<Recorder>()->recordUpdate = true;
    auto* k = GameObject::Create("k")->AddComponent<Killer>();
    k->victims = all;
    Frames(3);
    EXPECT_TRUE(SceneManager::GetActiveScene().roots().empty());
}

TEST_F(Lifecycle, ComponentsFoundInParentsAndChildren) {
    auto* p = GameObject::Create("p");
    auto* c = GameObject::Create("c", p->transform());
    auto* gc = GameObject::Create("gc", c->transform());
    auto* rp = p->AddComponent<Recorder>();
    auto* rgc = gc->AddComponent<Recorder>();
    EXPECT_EQ(gc->GetComponentInParent<Recorder>(), rgc);
    EXPECT_EQ(c->GetComponentInParent<Recorder>(), rp);
    EXPECT_EQ(p->GetComponentsInChildren<Recorder>().size(), 2u);
    gc->SetActive(false);
    EXPECT_EQ(p->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(p->GetComponentsInChildren<Recorder>(true).size(), 2u);
}

TEST_F(Lifecycle, SiblingOrderAndReparenting) {
    auto* p = GameObject::Create("p");
    auto* a = GameObject::Create("a", p->transform());
    auto* b = GameObject::Create("b", p->transform());
    auto* c = GameObject::Create("c", p->transform());
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), c->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 2);
    p->transform()->set_position({10, 0, 0});
    a->transform()->set_localPosition({1, 2, 0});
    a->transform()->SetParent(nullptr, true);
    EXPECT_EQ(a->transform()->position(), Vector3(11, 2, 0));
    EXPECT_EQ(p->transform()->childCount(), 2);
    EXPECT_THROW(p->transform()->SetParent(c->transform()), std::logic_error);
}

TEST_F(Lifecycle, WorldPoseThroughRotatedScaledParent) {
    auto* p = GameObject::Create("p");
    p->transform()->set_localScale({2, 2, 1});
    p->transform()->set_localEulerAngles({0, 0, 90});
    auto* c = GameObject::Create("c", p->transform());
    c->transform()->set_localPosition({1, 0, 0});
    Vector3 w = c->transform()->position();
    EXPECT_NEAR(w.x, 0, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    EXPECT_NEAR(c->transform()->eulerAngles().z, 90, 1e-3);
    c->transform()->set_position({0, 4, 0});
    EXPECT_NEAR(c->transform()->localPosition().x, 2, 1e-5);
    EXPECT_NEAR(c->transform()->InverseTransformPoint({0, 4, 0}).magnitude(), 0, 1e-5);
}

}  // namespace
