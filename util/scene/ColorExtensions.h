// Colours from text (the rich-text colour forms and names) and the battery colour ramp. Stateless.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace hs::util {

struct ColorExtensions {
    /// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name; else logs
    /// "Invalid color string: …" and gives opaque white.
    static Color ToColor(const std::string& colorString);
    static Color SetA(Color color, float alpha) { return {color.r, color.g, color.b, alpha}; }
    /// Red (empty) through yellow (half) to green (full) for value / max, clamped to 0..1.
    static Color GetBatteryColor(float value, float max);
};

}  // namespace hs::util
