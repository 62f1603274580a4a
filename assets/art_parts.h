// The painters behind the generated sprites, one per picture family; each returns a finished
// canvas. Internal to the assets module. Start-up only.
#pragma once

#include <memory>
#include <string>

#include "assets/raster.h"

namespace hs::art {

inline constexpr int kHouseCount = 6;
inline constexpr int kHouseWidth = 480;
inline constexpr int kHouseHeight = 256;

Canvas PaintHouse(int index);

/// A toothed wheel centred at (cx, cy): root circle radius, tip radius and tooth count.
float SdGear(float px, float py, float cx, float cy, float rRoot, float rTip, int teeth);

Canvas PaintGear();
Canvas PaintArm();
Canvas PaintRope();
Canvas PaintHook();

Canvas PaintSky();
Canvas PaintGround();
Canvas PaintCity();

Canvas PaintPanel();
Canvas PaintButton(bool pressed);
Canvas PaintToggle(bool on);
Canvas PaintCheckmark();
Canvas PaintSliderBackground();
Canvas PaintSliderFill();
Canvas PaintSliderHandle();
Canvas PaintLevelButton(bool locked);
Canvas PaintStar();
Canvas PaintBackArrow();
Canvas PaintPause();
Canvas PaintSettings();
Canvas PaintCircle();
/// A mood's face (0 anger, 1 cursing, 2 happiness, 3 satisfaction), frame 0 or 1.
Canvas PaintFace(int mood, int frame);

inline constexpr int kMapWidth = 1600;
inline constexpr int kMapHeight = 1000;
Canvas PaintMap();
Canvas PaintMapFlag();

Canvas PaintStudioLogo();
Canvas PaintGameLogo();
Canvas PaintEngineLogo();

}  // namespace hs::art
