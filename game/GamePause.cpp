#include "game/GamePause.h"

#include "audio/AudioFile.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "game/GameSetting.h"
#include "game/GameSystem.h"
#include "shell/LoadPlane.h"

using namespace hs;
using namespace hs::shell;
using namespace hs::audio;

namespace hs::game {

void GamePause::OnCreate() {
    Instance = this;
    Ref<GamePause> self(this);
    focusListener_ = Application::AddFocusListener([self](bool focused) {
        if (!self) return;
        // Losing focus (which minimising also does) pauses. Regaining it does not resume a pause
        // whose view waits for the player; a pause without a view (at game over) it ends.
        // Under the loading screen the pause view could not be seen nor the screen's bar fill
        // with time stopped: the pause waits for the screen to go.
        if (!focused) {
            if (加载中()) self->等待暂停_ = true;
            else self->Pause();
        } else {
            self->等待暂停_ = false;
            if (self->paused_ && !self->视图显示()) self->Resume();
        }
    });
}

void GamePause::OnDestroy() {
    if (focusListener_ >= 0) Application::RemoveFocusListener(focusListener_);
    focusListener_ = -1;
    // A scene that goes away while paused or held must not leave the next one frozen.
    if (paused_) AudioFile::继续游戏声音();
    if (已停住_) Time::scale = 1;
    if (Instance == this) Instance = nullptr;
}

void GamePause::Pause() {
    resumePending_ = false;
    if (paused_) return;
    paused_ = true;
    时间();
    AudioFile::暂停游戏声音();
    if (暂停界面 && !游戏已结束()) 暂停界面->SetActive(true);
}

bool GamePause::游戏已结束() { return GameSystem::Instance && GameSystem::Instance->游戏Status == 游戏状态::游戏结束; }

bool GamePause::加载中() { return LoadPlane::Instance && LoadPlane::Instance->正在加载(); }

bool GamePause::设置窗口打开() { return GameSetting::打开的窗口() != nullptr; }

bool GamePause::停住() const { return paused_ || 设置窗口打开(); }

void GamePause::时间() {
    const bool hold = 停住();
    if (hold == 已停住_) return;
    已停住_ = hold;
    Time::scale = hold ? 0.0f : 1.0f;
}

bool GamePause::视图显示() const { return 暂停界面 && 暂停界面->selfActive(); }

void GamePause::Resume() {
    if (!paused_) return;
    // The click on 继续 is a finger lifting over the pause view; the tap input looks at the same
    // lift in this frame, so the view stays up (and the game paused) until the frame's end.
    if (Engine::InFrame()) {
        resumePending_ = true;
        return;
    }
    ApplyResume();
}

void GamePause::OnLateFrame() {
    // The game can end in the frame the pause view opened (a house below its predecessor after
    // Esc): the game-over view is the one that stays, and time runs on unless the window is away.
    if (视图显示() && 游戏已结束()) {
        暂停界面->SetActive(false);
        if (Application::isFocused()) resumePending_ = true;
    }
    // The focus went while the loading screen showed and has not come back: the pause that
    // waited begins now that the game can be seen.
    if (等待暂停_ && !加载中()) {
        等待暂停_ = false;
        if (!Application::isFocused()) Pause();
    }
    if (resumePending_) {
        resumePending_ = false;
        if (paused_) ApplyResume();
    }
    // The settings window opened or closed in this frame: the game holds or runs from the next.
    时间();
}

void GamePause::ApplyResume() {
    paused_ = false;
    时间();
    AudioFile::继续游戏声音();
    if (暂停界面) 暂停界面->SetActive(false);
}

void GamePause::OnFrame() {
    // At game over there is nothing left to pause: the keys open no second panel. Under the
    // loading screen the game is not shown yet.
    if (加载中()) return;
    if (!Input::KeyPressed(Key::Escape) && !Input::KeyPressed(Key::Back)) return;
    GameSetting* window = GameSetting::打开的窗口();
    // A game that is left with Esc (a replay) is left at any moment, once no panel is open.
    if (离开 && !paused_ && !window) {
        离开();
        return;
    }
    if (游戏已结束()) return;
    // The topmost panel goes first: the pause view, then the settings window.
    if (!paused_ && window) window->窗口动画();
    else Toggle();
}

}  // namespace hs::game
