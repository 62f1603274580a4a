/*
 * Cuts the text at the byte offset where each laid out line starts and trims whitespace at both
 * ends. Blank lines stay as empty strings, so entries match the layout's lines one to one.
 */
#include "util/scene/TextExtensions.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/text.h"

namespace hs::util {

bool TextExtensions::CheckTextLines(Text* uiText, std::vector<std::string>& lines) {
    lines.clear();
    if (!uiText) return false;
    const std::string& full = uiText->text();
    const auto& infos = uiText->lines();
    for (size_t i = 0; i < infos.size(); ++i) {
        // Clamped because substr throws when its start lies beyond the end of the text.
        size_t start = static_cast<size_t>(std::clamp(infos[i].firstByte, 0, static_cast<int>(full.size())));
        size_t end = i + 1 < infos.size()
            ? static_cast<size_t>(std::clamp(infos[i + 1].firstByte, 0, static_cast<int>(full.size())))
            : full.size();
        // The comparison guards the unsigned subtraction, which would wrap to a huge length if end
        // came before start.
        std::string line = full.substr(start, end > start ? end - start : 0);
        const char* ws = " \t\r\n";
        size_t a = line.find_first_not_of(ws);
        size_t b = line.find_last_not_of(ws);
        lines.push_back(a == std::string::npos ? std::string() : line.substr(a, b - a + 1));
    }
    for (size_t i = 0; i < lines.size(); ++i) Log::Info("第" + std::to_string(i + 1) + "行: '" + lines[i] + "'");
    return lines.size() > 1;
}

}  // namespace hs::util
