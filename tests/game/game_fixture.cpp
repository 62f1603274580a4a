/*
 * Puts each test in a fresh game world and drives it one frame at a time. Every helper that taps,
 * waits or loads ends up in Step, which opens the input frame, injects the given input and then
 * runs the engine, so the engine sees that input in the same frame. Tests call Load or
 * LoadWithTaps first, because DropAndLand reads the HouseController of a loaded scene. Static
 * state outlives a test, so SetUp and TearDown both put it back.
 */
#include "tests/game/game_fixture.h"

#include "engine/core/screen.h"
#include "engine/platform/application.h"
#include "game/Crane.h"
#include "game/GameHud.h"
#include "game/GameSystem.h"
#include "game/GameTape.h"
#include "game/HouseController.h"
#include "game/Levels.h"
#include "persistence/PlayersDataController.h"
#include "shell/Global.h"
#include "tests/testing/game_assets_once.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::shell;
using namespace hs::game;

namespace gametest {

void GameSceneTest::SetUp() {
    EngineTest::SetUp();
    // The game-over line goes to the error log by the game's rules; any other error fails.
    expectedErrors = {"游戏结束!"};
    Input::Reset();
    Application::ResetState();
    Screen::width = 720;
    Screen::height = 1280;
    Global::手机模式 = true;
    data = std::make_unique<hs::testing::ScopedDataFolder>();
    PlayersDataController::CreateKeptAcrossLoads();
    DropHint::已提示 = false;
    // Each test starts with the endless game and the built-in level table.
    关卡选择::待玩关卡 = 0;
    关卡表::Use(关卡表::Shipped());
    hs::testing::RegisterGameAssetsOnce();
}

void GameSceneTest::TearDown() {
    // The scenes go first, while the data folder and the input state they were running with still
    // exist.
    Scenes::UnloadAll();
    GameTape::回到菜单();
    data.reset();
    Input::Reset();
    Time::scale = 1;
    EngineTest::TearDown();
}

void GameSceneTest::Load(const hs::scenes::GameSceneDesign& design) {
    // The builder keeps its own copy of the design, as the argument may be a temporary that is
    // gone before a later load.
    Scenes::Register("TestGameScene", [design](Scene& s) { hs::scenes::BuildGameScene(s, design); });
    Scenes::Load("TestGameScene");
    Step();
}

void GameSceneTest::Step(const std::function<void()>& input, float dt) {
    // Zero or less means the fixture's frame time, so no frame of zero length can be asked for.
    if (dt <= 0) dt = frameTime;
    Input::BeginFrame(dt);
    if (input) input();
    Engine::Frame(dt);
}

void GameSceneTest::StepFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) Step({}, dt);
}

void GameSceneTest::TouchTap(Vector2 pos) {
    Step([pos] { Input::InjectTouchBegan(0, pos); });
    Step([pos] { Input::InjectTouchEnded(0, pos); });
}

void GameSceneTest::MouseTap(Vector2 pos) {
    Step([pos] {
        Input::InjectMousePosition(pos);
        Input::InjectMouseButton(0, true);
    });
    Step([] { Input::InjectMouseButton(0, false); });
}

void GameSceneTest::TouchTapWithSyntheticMouse(Vector2 pos) {
    Step([pos] {
        Input::InjectTouchBegan(0, pos);
        Input::InjectMousePosition(pos);
        Input::InjectMouseButton(0, true);
    });
    Step([pos] {
        Input::InjectTouchEnded(0, pos);
        Input::InjectMouseButton(0, false);
    });
}

void GameSceneTest::LoadWithTaps(const std::vector<int64_t>& taps, const hs::scenes::GameSceneDesign& design) {
    // The taps must be in ascending order, since back() is taken as the latest: {1, 126} puts the
    // end at step 1000126.
    Replay r;
    r.program = Application::version();
    r.seed = 1;
    r.taps = taps;
    // Left long after the last tap: the test, not the replay's end, decides when to stop.
    r.end = ReplayEnd{(taps.empty() ? 0 : taps.back()) + 1000000, "left", 0};
    GameSetup s;
    s.kind = GameSetup::Kind::Replay;
    s.replay = r;
    GameTape::安排(s);
    Load(design);
}

bool GameSceneTest::RunUntil(const std::function<bool()>& pred, float seconds) {
    // Rounded to the nearest frame, as a plain cast could lose one to float error: 0.6 s at 0.02 s
    // is 30 frames.
    const int frames = static_cast<int>(seconds / frameTime + 0.5f);
    for (int i = 0; i < frames; ++i) {
        if (pred()) return true;
        Step();
    }
    // Tested once more, so that a condition met by the very last frame still counts.
    return pred();
}

bool GameSceneTest::DropAndLand(float seconds) {
    // Counted before the tap, so a landing shows as growth however many houses are already listed.
    const size_t before = HouseController::Instance->Houses.size();
    TouchTap(FieldPoint());
    return RunUntil([before] { return HouseController::Instance->Houses.size() > before; }, seconds);
}

namespace {
// Depth first, the object itself before its children; of several with the same name the first one
// met wins.
SceneObject* FindIn(Transform* t, const std::string& name) {
    if (t->sceneObject()->name() == name) return t->sceneObject();
    for (int i = 0; i < t->childCount(); ++i)
        if (SceneObject* g = FindIn(t->child(i), name)) return g;
    return nullptr;
}
}  // namespace

SceneObject* GameSceneTest::FindAny(const std::string& name) {
    for (Scene* s : Scenes::Loaded())
        for (auto& r : s->roots())
            if (SceneObject* g = FindIn(r->transform(), name)) return g;
    return nullptr;
}

hs::scenes::GameSceneDesign GameSceneTest::Still() {
    hs::scenes::GameSceneDesign d;
    d.半角范围 = 0;
    return d;
}

}  // namespace gametest
