// The interface pass shared by drawing and hit testing: canvases in draw order, the graphics
// of each in back-to-front order with their combined UiGroup state, and the screen
// projection of a canvas's elements. Installs the "ui" draw hook (layout rebuild, canvases,
// overlay text pass) the first time a canvas or pointer router is made. Main thread only.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/ui/canvas.h"

namespace hs {

class Graphic;
class DrawList;

class Shadow;

struct UiDrawEntry {
    Graphic* graphic;
    Canvas* canvas;  ///< the canvas whose sorting it draws with
    UiGroup::State group;
    UiRect* rect = nullptr;          ///< the graphic's rectangle
    const Shadow* shadow = nullptr;  ///< its shadow or outline effect, if any
};

struct UiSystem {
    /// Registers the draw and reset hooks (idempotent).
    static void EnsureInstalled();
    /// Canvases that draw as a unit (roots and override-sorting nested ones), back to front:
    /// camera and world canvases by camera depth then order, overlay canvases last.
    static std::vector<Canvas*> SortedCanvases();
    /// Every active, enabled graphic, back to front.
    static std::vector<UiDrawEntry> CollectGraphics();
    /// Screen point (bottom-left origin) of a world point of a canvas element, with its depth
    /// in front of the camera (always 1 for overlay).
    static Vector3 Project(const Canvas* canvas, Vector3 world);
    /// The whole draw pass: layouts, canvases into `out`, then the overlay text pass.
    static void Draw(DrawList& out);
    /// Number of quads/triangle fans emitted by the last Draw (diagnostics, benches).
    static int lastDrawnGraphics();
};

}  // namespace hs
