#include "game/GamePause.h"

#include "audio/AudioFile.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "game/GameSystem.h"

using namespace hs;

void GamePause::OnCreate() {
    Instance = this;
    Ref<GamePause> self(this);
    focusListener_ = Application::AddFocusListener([self](bool focused) {
        if (!self) return;
        // Losing focus (which minimising also does) pauses. Regaining it does not resume a pause
        // whose view waits for the player; a pause without a view (at game over) it ends.
        if (!focused) self->Pause();
        else if (self->paused_ && !self->视图显示()) self->Resume();
    });
}

void GamePause::OnDestroy() {
    if (focusListener_ >= 0) Application::RemoveFocusListener(focusListener_);
    focusListener_ = -1;
    // A scene that goes away while paused must not leave the next one frozen.
    if (paused_) {
        Time::scale = 1;
        AudioFile::继续游戏声音();
    }
    if (Instance == this) Instance = nullptr;
}

void GamePause::Pause() {
    resumePending_ = false;
    if (paused_) return;
    paused_ = true;
    Time::scale = 0;
    AudioFile::暂停游戏声音();
    if (暂停界面 && !游戏已结束()) 暂停界面->SetActive(true);
}

bool GamePause::游戏已结束() {
    return GameSystem::Instance && GameSystem::Instance->游戏Status == 游戏状态::游戏结束;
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
    if (!resumePending_) return;
    resumePending_ = false;
    if (paused_) ApplyResume();
}

void GamePause::ApplyResume() {
    paused_ = false;
    Time::scale = 1;
    AudioFile::继续游戏声音();
    if (暂停界面) 暂停界面->SetActive(false);
}

void GamePause::OnFrame() {
    // At game over there is nothing left to pause: the keys open no second panel.
    if (游戏已结束()) return;
    if (Input::KeyPressed(Key::Escape) || Input::KeyPressed(Key::Back)) Toggle();
}
