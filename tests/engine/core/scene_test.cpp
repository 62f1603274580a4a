// Scene loading: kept objects, async progress, lookups.
#include "tests/testing/engine_fixture.h"

using namespace hs;

namespace {
class Marker : public Component {
public:
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

class Scenes : public hs::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Marker::destroyed = 0;
        SceneManager::RegisterScene("A", [](Scene& s) {
            GameObject::CreateIn(s, "inA")->AddComponent<Marker>();
        });
        SceneManager::RegisterScene("B", [](Scene& s) {
            GameObject::CreateIn(s, "inB")->AddComponent<Marker>();
        });
    }
};

TEST_F(Scenes, KeptObjectSurvivesWhileOldSceneGoes) {
    SceneManager::LoadScene("A");
    auto* keeper = GameObject::Create("Global");
    keeper->AddComponent<Marker>();
    SceneManager::DontDestroyOnLoad(keeper);
    Ref<GameObject> inA(GameObject::Find("inA"));
    ASSERT_TRUE(inA);
    SceneManager::LoadScene("B");
    EXPECT_FALSE(inA);
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_TRUE(GameObject::Find("Global"));
    EXPECT_TRUE(GameObject::Find("inB"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 2u);
}

namespace {
/// Asks for a scene load from its own Update and keeps running after the ask.
class Reloader : public Component {
public:
    static inline bool ranAfterAsk = false;
    void Update() override {
        SceneManager::LoadScene("B");
        ranAfterAsk = gameObject()->name() == "inA";  // still alive: the load waits
    }
};
}  // namespace

TEST_F(Scenes, LoadAskedDuringAFrameHappensAtItsEnd) {
    SceneManager::LoadScene("A");
    GameObject::Find("inA")->AddComponent<Reloader>();
    Reloader::ranAfterAsk = false;
    Frames(2);  // Start, then the Update that asks
    EXPECT_TRUE(Reloader::ranAfterAsk);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
    EXPECT_FALSE(GameObject::Find("inA"));
    EXPECT_THROW(SceneManager::LoadScene("Nope"), std::invalid_argument);
}

TEST_F(Scenes, AsyncLoadReportsProgressThenActivates) {
    SceneManager::LoadScene("A");
    SceneManager::asyncLoadFrames = 3;
    auto op = SceneManager::LoadSceneAsync("B");
    std::vector<float> seen;
    while (!op->isDone && seen.size() < 20) {
        Frames(1);
        seen.push_back(op->progress);
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_GT(seen.size(), 2u) << "the load spreads over frames";
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
}

TEST_F(Scenes, HeldActivationWaitsAtNinetyPercent) {
    auto op = SceneManager::LoadSceneAsync("B");
    op->allowSceneActivation = false;
    Frames(10);
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
}

TEST_F(Scenes, UnknownSceneIsAClearError) {
    EXPECT_THROW(SceneManager::LoadScene("Nope"), std::invalid_argument);
    EXPECT_THROW(SceneManager::LoadSceneAsync("Nope"), std::invalid_argument);
}

TEST_F(Scenes, FindByPath) {
    auto* a = GameObject::Create("Global");
    auto* ui = GameObject::Create("UI", a->transform());
    GameObject::Create("High", ui->transform());
    EXPECT_TRUE(GameObject::Find("/Global/UI/High"));
    EXPECT_FALSE(GameObject::Find("/Global/High"));
    EXPECT_EQ(a->transform()->Find("UI/High")->name(), "High");
}
}  // namespace
