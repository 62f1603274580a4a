// MenuPause: the pause of the main menu. Esc or the phone's Back key toggles the pause view (an
// open settings window is closed first);
// losing focus (minimising does too) pauses, and focus coming back resumes unless the view waits
// for the player. A pause holds the music where it is and resumes it afterwards.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hs {
class SceneObject;
}

namespace hs::game {

class MenuPause : public hs::Component {
public:
    static inline MenuPause* Instance = nullptr;

    /// The pause view (a resume button on it); inactive while the menu runs.
    hs::Ref<hs::SceneObject> 暂停界面;

    bool paused() const { return paused_; }
    void Pause();
    void Resume();
    void Toggle() { paused_ ? Resume() : Pause(); }

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void 设置音乐(bool paused);
    bool paused_ = false;
    int focusListener_ = -1;
};

}  // namespace hs::game
