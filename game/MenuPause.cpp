/*
 * Pauses and resumes the menu's sound from two sources, the Esc or Back key and the window's
 * focus, with paused_ as their shared state. Here only the key shows the pause view, so a visible
 * view tells the focus listener that the player has to resume.
 */
#include "game/MenuPause.h"

#include "audio/AudioFile.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "game/GameSetting.h"
#include "game/HistoryPanel.h"

using namespace hs;
using namespace hs::audio;

namespace hs::game {

void MenuPause::OnCreate() {
    Instance = this;
    Ref<MenuPause> self(this);
    focusListener_ = Application::AddFocusListener([self](bool focused) {
        if (!self) return;
        if (!focused) self->Pause();
        else if (self->paused_ && !(self->暂停界面 && self->暂停界面->selfActive())) self->Resume();
    });
}

void MenuPause::OnDestroy() {
    // Leaving the menu while paused (a load) must not leave the sound held.
    if (paused_) 设置音乐(false);
    if (focusListener_ >= 0) Application::RemoveFocusListener(focusListener_);
    focusListener_ = -1;
    if (Instance == this) Instance = nullptr;
}

void MenuPause::OnFrame() {
    if (Input::KeyPressed(Key::Escape) || Input::KeyPressed(Key::Back)) {
        // The topmost panel goes first: the pause view, then the history or the settings window.
        GameSetting* window = GameSetting::打开的窗口();
        // The history and the settings window close only while unpaused; during a pause the key
        // resumes and leaves them open.
        if (!paused_ && HistoryPanel::Instance && HistoryPanel::Instance->打开中()) {
            HistoryPanel::Instance->关闭();
        } else if (!paused_ && window) {
            window->窗口动画();
        } else if (paused_) {
            Resume();
        } else {
            Pause();
            if (暂停界面) 暂停界面->SetActive(true);
        }
    }
}

void MenuPause::Pause() {
    // Losing focus while the view is already up must not pause the sound a second time.
    if (paused_) return;
    paused_ = true;
    设置音乐(true);
}

void MenuPause::Resume() {
    // Done before the check, so the view is hidden even when no pause is on.
    if (暂停界面) 暂停界面->SetActive(false);
    if (!paused_) return;
    paused_ = false;
    设置音乐(false);
}

void MenuPause::设置音乐(bool paused) {
    if (paused) AudioFile::暂停游戏声音();
    else AudioFile::继续游戏声音();
}

}  // namespace hs::game
