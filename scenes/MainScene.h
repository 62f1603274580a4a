// The main scene "MainScene", built in code: the menu between games (title, best height, start
// button, the level grid, the pause view). Every designer value lives in MainSceneDesign; the
// layout is a 720 × 1280 portrait column that a landscape window shows whole, centred.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "shell/BasicConfig.h"

namespace hs {
class Scene;
}

namespace hs::scenes {

inline constexpr const char* kMainSceneName = hs::shell::LoadScene::主场景;

struct MainSceneDesign {
    hs::Color skyColor{0.53f, 0.78f, 0.96f, 1};
    hs::Color ink{0.30f, 0.20f, 0.12f, 1};  ///< text on the light panels
    std::string title = "叠叠楼";
    std::string subtitle = "HOUSESTACK";
    int titleFontSize = 104;
    float titleY = -150;  ///< from the top edge, canvas pixels
    hs::Vector2 logoSize{190, 190};
    float logoY = -340;
    float recordY = -478;
    int recordFontSize = 40;
    hs::Vector2 startSize{400, 116};
    float startY = -580;
    std::string startCaption = "开始游戏";
    int startFontSize = 48;
    /// The row of secondary buttons under the start button: history on the left, then the
    /// middle and the right places.
    float secondaryRowY = -700;
    hs::Vector2 secondarySize{190, 80};
    float secondarySpacing = 215;  ///< from one button's centre to the next
    int secondaryFontSize = 32;    ///< 每日挑战 and 回放
    // The level panel at the bottom.
    hs::Vector2 panelSize{650, 500};
    float panelBottom = 30;  ///< from the bottom edge
    std::string panelTitle = "选择关卡";
    int columns = 5;
    hs::Vector2 cellSize{92, 92};
    hs::Vector2 cellSpacing{24, 10};
    int levelFontSize = 40;
    // Corner buttons.
    hs::Vector2 cornerButtonSize{92, 92};
};

/// Builds the main scene into `scene` with the given designer values.
void BuildMainScene(hs::Scene& scene, const MainSceneDesign& design = {});

/// The pictures the main scene shows, in the order it first loads them.
const std::vector<std::string>& MainScenePictures();

}  // namespace hs::scenes
