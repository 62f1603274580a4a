// The map scene "MapScene": a bounded landscape larger than the screen, with a camera that the
// player drags (mouse after a short hold, or one finger) and zooms (wheel, two-finger pinch),
// kept inside the map and handed back to its follow target 2 seconds after the player lets go;
// four direction buttons nudge it and held mouse buttons give interval-limited clicks. With the
// debug overlay (F3) the camera's bounds, view and drag path are outlined.
#pragma once

#include "engine/core/math.h"

namespace hs {
class Scene;
}

namespace hs::scenes {

inline constexpr const char* kMapSceneName = "MapScene";

struct MapSceneDesign {
    hs::Color backColor{0.16f, 0.24f, 0.14f, 1};
    /// Canvas pixels per world unit of the map picture (1600 × 1000 pixels: 32 × 20 units).
    float pixelsPerUnit = 50;
    float cameraDistance = 10;  ///< the camera stands at z = -cameraDistance
    float startFov = 50;        ///< degrees
    float minFov = 20;
    hs::Vector3 followPoint{4, -2, 0};  ///< where the flag the camera follows stands
    float buttonStep = 1.5f;            ///< world units a direction button moves the camera
    float clickInterval = 0.5f;         ///< seconds between accepted held-button clicks
};

void BuildMapScene(hs::Scene& scene, const MapSceneDesign& design = {});

}  // namespace hs::scenes
