// The lines of a laid out text element, as the text wraps them. Main thread only (it lays the
// element out).
#pragma once

#include <string>
#include <vector>

namespace hs {
class Text;
}

namespace hs::util {

struct TextExtensions {
    /// Lays the element out, logs "第{0}行: '{1}'" for each line and returns whether it has more
    /// than one line.
    static bool CheckTextLines(Text* uiText, std::vector<std::string>& lines);
};

}  // namespace hs::util
