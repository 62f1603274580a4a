// The game scene's content, built in code: the play field (sky, ground and floor, crane, the
// house controller and its templates), the camera, the input objects and the overlay (height,
// return, pause and settings buttons, toasts, first-game hint, the sound settings window,
// game-over and pause views). Every designer value
// lives in GameSceneDesign.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace hs {
class Scene;
}
namespace hs::game {
struct 关卡设定;
}

namespace hs::scenes {

inline constexpr const char* kGameSceneName = "GameScene";

struct GameSceneDesign {
    // Camera: the follow logic fixes x 0, z −10 and y 5 for a 1280-pixel crane rectangle.
    float orthoSize = 6;  ///< half the view height, world units (view 12 × 6.75)
    /// The top colour of the sky picture: it fills the unsafe bands that the view leaves out.
    hs::Color skyColor{0.243f, 0.608f, 0.878f, 1};

    // The play field is a world canvas: 192 canvas pixels are 0.6 world units.
    float canvasPixelsPerUnit = 320;

    // Ground: its top is the floor the foundation stands on.
    float floorTopY = 0;    ///< world units
    float floorWidth = 20;  ///< world units; wide enough that a missed house lands on it
    float floorDepth = 2;   ///< world units

    // Crane: the rectangle grows upwards from a fixed bottom; the gear sits at its top.
    /// World units; the gear sits 4.6 above the camera centre (clear of the height counter)
    /// and 6 above the highest house after each raise.
    float craneRectBottomY = 5.6f;
    float craneRectHeight = 1280;  ///< canvas pixels at the start (camera y 5)
    float craneRectWidth = 200;    ///< canvas pixels
    float 中心角度 = -90;
    float 半角范围 = 30;
    float 单次动画时长 = 1;
    float 吊钩距离 = 1.5f;  ///< world units from the gear to the house's centre

    // Houses.
    hs::Vector2 houseSize{480, 256};  ///< canvas pixels: 1.5 × 0.8 world units
    float houseMass = 1;              ///< kg
    float houseGravityScale = 1;
    float houseFriction = 0.9f;
    float houseBounciness = 0;
    float floorFriction = 0.9f;

    // Solver: with Box2D's defaults (8 velocity, 3 position iterations, one 0.02 s step) a
    // column of centred houses starts to lean past about 20 storeys; with these, 100 stand.
    int velocityIterations = 20;
    int positionIterations = 8;
    int subSteps = 2;

    // Praise popup.
    int perfectFontSize = 96;
    float perfectSeconds = 1;

    // Overlay: toasts and the settings window (canvas units of the 720 × 1280 layout).
    float toastTop = 400;  ///< below the hanging house
    int toastLimit = 3;
    hs::Vector2 settingsButtonPos{-72, -180};  ///< from the top-right corner, under the pause button
    float settingsWindowTop = 240;
    /// On a landscape screen: beside the pause button, the window just below them.
    hs::Vector2 settingsButtonPosWide{-180, -70};
    float settingsWindowTopWide = 140;

    // Camera follow: raise a little earlier than the default 2, so that a falling house always
    // has room above the tower (at least 0.8 world units below the hanging one).
    float 触发阈值 = 1.5f;
};

/// Builds the game scene into `scene` with the given designer values, changed for the level of
/// the coming game (关卡选择::待玩关卡; the endless game keeps them as given).
void BuildGameScene(hs::Scene& scene, const GameSceneDesign& design = {});

/// `design` with a level's swing and houses.
GameSceneDesign DesignForLevel(const GameSceneDesign& design, const hs::game::关卡设定& level);

/// Registers the game's scenes with the scene manager.
void RegisterScenes();

/// The pictures the game scene shows, in the order it first loads them (the start-up paints
/// these ahead, while the window opens).
const std::vector<std::string>& GameScenePictures();

}  // namespace hs::scenes
