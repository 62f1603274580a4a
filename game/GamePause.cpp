#include "game/GamePause.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"

using namespace hs;

void GamePause::OnCreate() {
    Instance = this;
    Ref<GamePause> self(this);
    focusListener_ = Application::AddFocusListener([self](bool focused) {
        // Losing focus (which minimising also does) pauses; regaining it does not resume.
        if (self && !focused) self->Pause();
    });
}

void GamePause::OnDestroy() {
    if (focusListener_ >= 0) Application::RemoveFocusListener(focusListener_);
    focusListener_ = -1;
    // A scene that goes away while paused must not leave the next one frozen.
    if (paused_) Time::scale = 1;
    if (Instance == this) Instance = nullptr;
}

void GamePause::Pause() {
    resumePending_ = false;
    if (paused_) return;
    paused_ = true;
    Time::scale = 0;
    if (暂停界面) 暂停界面->SetActive(true);
}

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
    if (!resumePending_) return;
    resumePending_ = false;
    if (paused_) ApplyResume();
}

void GamePause::ApplyResume() {
    paused_ = false;
    Time::scale = 1;
    if (暂停界面) 暂停界面->SetActive(false);
}

void GamePause::OnFrame() {
    if (Input::KeyPressed(Key::Escape) || Input::KeyPressed(Key::Back)) Toggle();
}
