// Game: the game scene's façade for the main canvas (where pop-up dialogs go) and its world
// camera; it starts the game-scene music when it first becomes active. Its toasts and dialogs
// join with the message tips and the dialogs.
#pragma once

#include "audio/AudioFile.h"
#include "engine/core/component.h"

namespace hs { class Canvas; class Camera; }

class Game : public hs::Component {
public:
    static inline Game* Instance = nullptr;

    hs::Canvas* MainCanvas = nullptr;
    hs::Camera* WorldUI_Camera = nullptr;
    bool 开发模式 = false;

    void OnCreate() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void OnStart() override { AudioFile::播放游戏界面音乐(); }
    bool WantsLifecycle() const override { return true; }
};
