// GamePause: the pause of the game scene. The game pauses when the window loses focus or is
// minimised and stays paused behind the pause view until the player resumes; Esc or the
// phone's Back key toggles it. Paused means no game time passes: the swing, the physics, the
// transitions and the tweens all stand still. Over the game-over view there is no second panel:
// losing focus there stops time until focus comes back, and Esc and Back do nothing.
#pragma once

#include "engine/core/component.h"

namespace hs { class SceneObject; }

class GamePause : public hs::Component {
public:
    static inline GamePause* Instance = nullptr;

    /// The pause view (resume, restart), inactive while the game runs.
    hs::SceneObject* 暂停界面 = nullptr;

    bool paused() const { return paused_; }
    /// Stops time; shows the pause view unless the game is over.
    void Pause();
    /// Lets time run again and hides the pause view (at the end of the frame when called from
    /// within one).
    void Resume();
    void Toggle() { paused_ ? Resume() : Pause(); }

    void OnCreate() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    static bool 游戏已结束();
    bool 视图显示() const;
    void ApplyResume();
    bool paused_ = false;
    bool resumePending_ = false;
    int focusListener_ = -1;
};
