// GamePause: the pause of the game scene. The game pauses when the window loses focus or is
// minimised and stays paused behind the pause view until the player resumes; Esc or the
// phone's Back key toggles it. Paused means no game time passes: the swing, the physics, the
// transitions and the tweens all stand still. Over the game-over view there is no second panel:
// losing focus there stops time until focus comes back, and Esc and Back do nothing.
//
// The sound settings window holds the game the same way while it is open (no tap drops a house,
// the swing and the combo wait), without a view of its own and with the sound going on, so the
// volumes can be heard while they are set; Esc and Back close it before they pause.
//
// While the loading screen still covers the scene nothing pauses behind it: Esc and Back wait
// for the game to show, and a focus loss pauses as the screen goes, if the focus has not come
// back by then.
#pragma once

#include <functional>

#include "engine/core/component.h"

namespace hs {
class SceneObject;
}

namespace hs::game {

class GamePause : public hs::Component {
public:
    static inline GamePause* Instance = nullptr;

    /// The pause view (resume, restart), inactive while the game runs.
    hs::Ref<hs::SceneObject> 暂停界面;
    /// When set, Esc and Back leave the game with it instead of pausing (a replay), once no
    /// panel is open to close first.
    std::function<void()> 离开;

    /// The player's pause (the pause view, or the window away at game over).
    bool paused() const { return paused_; }
    /// Whether the game holds: paused, or the settings window open. No tap drops a house then.
    bool 停住() const;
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
    static bool 加载中();
    static bool 设置窗口打开();
    bool 视图显示() const;
    void ApplyResume();
    void 时间();
    bool paused_ = false;
    bool resumePending_ = false;
    /// The focus went while the loading screen showed: the pause waits for the screen to go.
    bool 等待暂停_ = false;
    /// Whether time was last stopped by this pause (paused or held by the window).
    bool 已停住_ = false;
    int focusListener_ = -1;
};

}  // namespace hs::game
