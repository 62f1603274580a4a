// HistoryPanel: the menu's window of past games. Two lists of the history (GameHistoryData):
// the last games, newest first, and the ten best, highest first, each row with its date, height,
// houses, perfects, best combo and level. It opens over a dimmer from the menu's 历史 button
// and closes from its × button, a tap on the dimmer or Esc (MenuPause asks it first). BuildHistoryEntry makes the button
// and the window in code. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hs {
class Text;
class Transform;
class SceneObject;
}  // namespace hs
namespace hs::toolkit {
class UI_Button;
}
namespace hs::persistence {
struct 对局记录;
}

namespace hs::game {

class HistoryPanel : public hs::Component {
public:
    static constexpr size_t kRows = 20;
    static constexpr size_t kColumns = 7;

    /// The window with its dimmer, inactive while closed.
    hs::Ref<hs::SceneObject> 窗口;
    /// The rows' cells: rank, date, height, houses, perfects, best combo, level.
    std::array<std::array<hs::Text*, kColumns>, kRows> 行{};
    /// Shown when the list is empty.
    hs::Ref<hs::Text> 空白;
    /// The two tab buttons; the one shown is marked.
    hs::Ref<hs::toolkit::UI_Button> 最近按钮;
    hs::Ref<hs::toolkit::UI_Button> 最佳按钮;

    void 打开();
    void 关闭();
    /// Fills the rows from the history: the best games when `best`, else the last ones.
    void 显示(bool best);
    bool 打开中() const;
    bool 显示最佳() const { return best_; }

    /// A row's cells for a game at `rank` (1-based).
    static std::array<std::string, kColumns> 行文本(size_t rank, const hs::persistence::对局记录& game);

    /// The menu's panel, or null.
    static inline HistoryPanel* Instance = nullptr;
    void OnCreate() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

private:
    bool best_ = false;
};

/// Places the design of the history entry.
struct HistoryEntryDesign {
    /// The 历史 button, anchored at the top centre of the parent.
    hs::Vector2 buttonPos{-215, -700};
    hs::Vector2 buttonSize{190, 80};
    hs::Vector2 windowSize{680, 1120};
};

/// Builds under `parent` (a full-size element of an overlay canvas laid out for 720 × 1280) the
/// 历史 button and the history window (窗口, a child of `parent` of its own, last for now: a
/// builder may move it above what it adds later), and returns the HistoryPanel that drives them.
HistoryPanel* BuildHistoryEntry(hs::Transform* parent, const HistoryEntryDesign& design = {});

}  // namespace hs::game
