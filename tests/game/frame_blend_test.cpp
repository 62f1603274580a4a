// The picture of a game that runs in whole steps moves on every display frame: at 60 and 144 Hz
// the swinging crane's rope is drawn between the last two game frames, so no display frame shows
// the same picture again while it swings, and its steps on screen are even.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/backend.h"
#include "engine/render/draw_list.h"
#include "engine/render/frame_blend.h"
#include "engine/resources/resources.h"
#include "game/Crane.h"
#include "persistence/PlayersDataController.h"
#include "tests/game/game_fixture.h"

using namespace hs;
using namespace hs::persistence;
using gametest::GameSceneTest;

namespace {

class FrameBlendTest : public GameSceneTest {
protected:
    /// Where the rope (a texture of its own) is drawn: the centre of its vertices, screen pixels.
    static bool RopeAt(const DrawList& list, const std::shared_ptr<Texture>& rope, Vector2& at) {
        for (const DrawBatch& b : list.batches()) {
            if (b.texture != rope || b.vertices.empty()) continue;
            Vector2 sum{};
            for (const DrawVertex& v : b.vertices) sum = sum + v.position;
            at = sum * (1.0f / static_cast<float>(b.vertices.size()));
            return true;
        }
        return false;
    }
    struct Motion {
        int frames = 0;
        int repeats = 0;       ///< display frames that showed the rope where the frame before did
        float unevenness = 0;  ///< the largest change of the rope's step from one frame to the next, pixels
    };
    /// Display frames of `dt` over a second of swing, each shown as a backend shows it.
    Motion Watch(float dt, bool blend) {
        const auto rope = Resources::Load<Sprite>("Sprite/Crane/rope")->texture;
        Motion m;
        Vector2 last{}, lastStep{};
        bool haveLast = false, haveStep = false;
        for (float t = 0; t < 1.0f; t += dt) {
            BeginDrawFrame();
            Input::BeginFrame(dt);
            Engine::Frame(dt);
            if (blend) FrameBlend::Compose(DrawList::Current());
            Vector2 at;
            if (!RopeAt(blend ? DrawList::Current() : newest, rope, at)) {
                if (!blend) continue;
                ADD_FAILURE() << "no rope drawn";
                return m;
            }
            ++m.frames;
            if (haveLast) {
                const Vector2 step = at - last;
                if (std::hypot(step.x, step.y) < 1e-3f) ++m.repeats;
                if (haveStep)
                    m.unevenness = std::max(m.unevenness, std::hypot(step.x - lastStep.x, step.y - lastStep.y));
                lastStep = step;
                haveStep = true;
            }
            last = at;
            haveLast = true;
        }
        return m;
    }
    DrawList newest;  // without the blend: the newest game frame's picture
};

}  // namespace

TEST_F(FrameBlendTest, TheSwingMovesOnEveryDisplayFrameAt60And144Hz) {
    DrawList::SetWanted(true);
    // Without the blend a display frame shows the newest game frame: taken before the blend's
    // own hook keeps it.
    Engine::AddHook(Phase::WholeFrameDrawn, "test-newest", [this] { newest = DrawList::Current(); });
    FrameBlend::Install();
    for (float hz : {60.0f, 144.0f}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(hz)) + " Hz");
        Motion seen[2];
        for (bool blend : {false, true}) {
            Load();
            TouchTap(FieldPoint());  // the swing starts
            StepFrames(10);
            seen[blend] = Watch(1.0f / hz, blend);
            std::printf("%3.0f Hz %s: %d display frames, %d show the rope where it was, steps vary by up to %.2f px\n",
                        hz, blend ? "blended" : "newest game frame", seen[blend].frames, seen[blend].repeats,
                        seen[blend].unevenness);
            Scenes::UnloadAll();
            PlayersDataController::CreateKeptAcrossLoads();
        }
        EXPECT_GT(seen[false].repeats, 0) << "game frames come less often than display frames";
        EXPECT_EQ(seen[true].repeats, 0);
        EXPECT_LT(seen[true].unevenness, seen[false].unevenness);
    }
    Engine::RemoveHook(Phase::WholeFrameDrawn, "test-newest");
}
