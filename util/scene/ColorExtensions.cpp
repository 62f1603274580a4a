/*
 * Parses colour text with a logged fallback, and blends the battery ramp in two linear halves that
 * meet at yellow (1, 1, 0).
 */
#include "util/scene/ColorExtensions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/rich_text.h"

namespace hs::util {

Color ColorExtensions::ToColor(const std::string& colorString) {
    Color c;
    if (ParseRichTextColor(colorString, c)) return c;
    Log::Error("Invalid color string: " + colorString);
    return Color::white();
}

Color ColorExtensions::GetBatteryColor(float value, float max) {
    float t = std::clamp(max != 0 ? value / max : 0.0f, 0.0f, 1.0f);
    // NaN passes through clamp because its comparisons are false; here it counts as empty.
    if (std::isnan(t)) t = 0;
    if (t <= 0.5f) {
        float s = t * 2;
        return {1, 0.2f + 0.8f * s, 0.2f - 0.2f * s, 1};
    }
    float s = (t - 0.5f) * 2;
    // For 75 of 100, t is 0.75 and s is 0.5, giving (0.6, 1, 0.1).
    return {1 - 0.8f * s, 1, 0.2f * s, 1};
}

}  // namespace hs::util
