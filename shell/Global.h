// Global: the object that outlives every scene. It carries the loading screen, the overlay for
// messages above everything ("UI/High") and the configuration; it decides the input mode from
// the configuration and moves the game from scene to scene through the loading screen. As each
// load begins it raises 场景加载开始, on which the audio system stops the music and the sound
// effects (the shell knows nothing of sound). Exactly one lives; a second is destroyed on
// arrival.
#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "persistence/Listen.h"
#include "shell/BasicConfig.h"
#include "shell/Singleton.h"

namespace hs::shell {

class LoadPlane;

class Global : public Singleton<Global> {
public:
    /// Phone mode: taps are touches. Computer mode: taps are left-button releases. Set from the
    /// configuration when the global object is created. The engine's input mode under another
    /// name (hs::Input::phoneMode), so the two cannot disagree.
    static inline bool& 手机模式 = hs::Input::phoneMode;

    /// The loading screen, a child of the global object; designer value.
    hs::Ref<shell::LoadPlane> LoadPlane;

    /// Loads the main scene through the loading screen; callable from anywhere.
    static std::function<void()> 加载主场景;
    /// Loads the game scene through the loading screen; callable from anywhere.
    static std::function<void()> 加载游戏场景;

    /// The configuration asset (GameDataSystem's).
    static const BasicConfig& 全局配置();

    /// Raised with the scene's name (a std::string) as each scene load begins, before the scene
    /// under the loading screen goes: the load that waited its turn too, and one made without a
    /// loading screen. The audio system stops the music and the effects on it.
    static inline hs::persistence::Listen 场景加载开始;

    void OnCreate() override;

private:
    static void 加载(const std::string& sceneName);
    void 加载场景(const std::string& sceneName);
};

}  // namespace hs::shell
