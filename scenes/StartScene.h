// The start scene and the objects that outlive every scene. The global objects (the global
// object with the configuration, the loading screen and the "UI/High" overlay) are made once,
// by whichever comes first: the program before its first scene, or the start scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "shell/BasicConfig.h"

namespace hs {
class Scene;
}
namespace hs::shell {
class Global;
}

namespace hs::scenes {

inline constexpr const char* kStartSceneName = hs::shell::LoadScene::启动场景;

struct StartSceneDesign {
    hs::Color backColor{0.99f, 0.97f, 0.93f, 1};
    /// The logos in display order, with the name shown under each (the pictures carry no text).
    std::vector<std::string> logos = {"Sprite/Logo/studio", "Sprite/Logo/game", "Sprite/Logo/engine"};
    std::vector<std::string> logoNames = {"青檐工作室", "叠叠楼", "Housestack 引擎"};
    hs::Vector2 logoSize{440, 440};
    std::string noticeTitle = "健康游戏忠告";
    std::vector<std::string> noticeLines = {"抵制不良游戏，拒绝盗版游戏。", "注意自我保护，谨防受骗上当。",
                                            "适度游戏益脑，沉迷游戏伤身。", "合理安排时间，享受健康生活。"};
    std::string skipHint = "轻触屏幕跳过";
};

struct LoadingScreenDesign {
    hs::Color backColor{0.16f, 0.30f, 0.48f, 1};
    float barWidth = 520;  ///< canvas pixels
    float barHeight = 30;
    float barY = 230;  ///< above the bottom edge
    int lineFontSize = 34;
    int canvasOrder = 1000;      ///< above every scene's interface
    int highCanvasOrder = 2000;  ///< "UI/High": messages above the loading screen too
};

/// Makes the global objects unless a global object exists; returns the one that lives. Without a
/// configuration the shipped one is read.
hs::shell::Global* EnsureGlobalObjects(std::shared_ptr<const hs::shell::BasicConfig> config = nullptr,
                                       const LoadingScreenDesign& design = {});

/// Builds the start scene into `scene`.
void BuildStartScene(hs::Scene& scene, const StartSceneDesign& design = {});

/// The pictures the start scene shows first (painted ahead while the window opens).
const std::vector<std::string>& StartScenePictures();

}  // namespace hs::scenes
