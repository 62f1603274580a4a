// Game: the game scene's façade for the main canvas (where pop-up dialogs go) and its world
// camera. Its toasts, dialogs and the game-scene music join with the message tips, the dialogs
// and the sound cues.
#pragma once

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
    bool WantsLifecycle() const override { return true; }
};
