// The game scene's small views around the rules: the first-game hint, the game-over view and
// the desktop keys. None of them changes what the rules decide.
#pragma once

#include <functional>

#include "engine/core/component.h"

namespace hs { class Text; }

/// "点击屏幕放下房子" until the first drop of the first game of this run.
class DropHint : public hs::Component {
public:
    static inline bool 已提示 = false;
    void OnStart() override;
    void OnFrame() override;
};

/// Fills the game-over view with the final and the best height when it appears.
class GameOverView : public hs::Component {
public:
    hs::Text* 高度 = nullptr;
    hs::Text* 最高 = nullptr;
    void OnActivate() override;
};

/// "最高  {0}M": the best height, refreshed when it changes.
class BestHeightLabel : public hs::Component {
public:
    hs::Text* text = nullptr;
    void OnStart() override;
    void OnFrame() override;

private:
    float shown_ = -1;
};

/// Desktop keys: Space or Enter taps, R restarts the game scene, Q quits.
class GameKeys : public hs::Component {
public:
    std::function<void()> restart;
    std::function<void()> quit;
    void OnFrame() override;
};
