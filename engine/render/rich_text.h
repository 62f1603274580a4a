// Rich-text markup: splits a string with <color=...>, <b>, <i> and <size=N> tags into runs of
// plain text that share one style. Tags may nest and overlap; a tag that is unknown, malformed or
// never closed (or a closing tag that closes nothing) stays in the text as written.
// Pure function; safe from any phase.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace hs {

struct TextRun {
    std::string text;
    Color color;  ///< the innermost open colour tag, else the base colour
    bool bold = false;
    bool italic = false;
    int size = 0;  ///< pixel size from the innermost <size=N>; 0: the text's own size
    bool operator==(const TextRun&) const = default;
};

/// Runs in reading order; adjacent runs always differ in style. Empty input gives no runs.
std::vector<TextRun> ParseRichText(const std::string& text, Color base);

/// Colour of a tag value: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a name (red, green, blue,
/// white, black, yellow, orange, ...). False when not recognised.
bool ParseRichTextColor(const std::string& value, Color& out);

/// The text with every recognised, balanced tag removed (what the reader sees).
std::string StripRichText(const std::string& text);

}  // namespace hs
