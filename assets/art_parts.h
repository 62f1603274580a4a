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

Canvas PaintGear();
Canvas PaintArm();
Canvas PaintRope();
Canvas PaintHook();

Canvas PaintSky();
Canvas PaintGround();
Canvas PaintCity();

}  // namespace hs::art
