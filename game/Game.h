// Game: the game scene's façade for the main canvas (where pop-up dialogs go) and its world
// camera; it starts the game-scene music when it first becomes active. Its static 提示 shows a
// toast through the scene's TipController and 弹窗 a confirmation dialog on the main canvas;
// without either target they log a warning and show nothing.
#pragma once

#include <functional>
#include <string>

#include "audio/AudioFile.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "toolkit/PopTip.h"
#include "toolkit/Tip.h"

namespace hs {
class Camera;
}

namespace hs::game {

class Game : public hs::Component {
public:
    static inline Game* Instance = nullptr;

    hs::Ref<hs::Canvas> MainCanvas;
    hs::Ref<hs::Camera> WorldUI_Camera;
    bool 开发模式 = false;

    /// A toast of `content` for `持续时间` seconds.
    static void 提示(const std::string& content, float 持续时间 = 3) {
        if (!hs::toolkit::TipController::Instance) {
            hs::Log::Warning("Game.提示: 场景里没有 TipController: " + content);
            return;
        }
        hs::toolkit::TipController::Instance->提示(content, 持续时间);
    }
    /// A confirmation dialog on the main canvas; `success` runs on confirm.
    static hs::toolkit::PopTip* 弹窗(const std::string& title, const std::string& info, std::function<void()> success) {
        if (!Instance || !Instance->MainCanvas) {
            hs::Log::Warning("Game.弹窗: 没有 Game.MainCanvas: " + info);
            return nullptr;
        }
        return hs::toolkit::PopTipSystem::弹窗(Instance->MainCanvas->transform(), title, info, std::move(success));
    }
    /// `info` as both the title and the message.
    static hs::toolkit::PopTip* 弹窗(const std::string& info, std::function<void()> fun) {
        return 弹窗(info, info, std::move(fun));
    }

    void OnCreate() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void OnStart() override { hs::audio::AudioFile::播放游戏界面音乐(); }
    bool WantsLifecycle() const override { return true; }
};

}  // namespace hs::game
