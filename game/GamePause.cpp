#include "game/GamePause.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"

using namespace hs;

void GamePause::Awake() {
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
    if (paused_) Time::timeScale = 1;
    if (Instance == this) Instance = nullptr;
}

void GamePause::Pause() {
    if (paused_) return;
    paused_ = true;
    Time::timeScale = 0;
    if (暂停界面) 暂停界面->SetActive(true);
}

void GamePause::Resume() {
    if (!paused_) return;
    paused_ = false;
    Time::timeScale = 1;
    if (暂停界面) 暂停界面->SetActive(false);
}

void GamePause::Update() {
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::AppBack)) Toggle();
}
