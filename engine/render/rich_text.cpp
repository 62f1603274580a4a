/*
 * Turns markup into styled runs in two stages. Tokenise first cuts the string into text and tag
 * tokens, with ReadTag deciding what counts as a tag, and then pairs closing tags with opening
 * ones. ParseRichText walks the tokens, keeps the paired tags that are open at each point, and
 * derives every run's style from that set. Pairing has to be finished before the walk, because an
 * opening tag is honoured only if its closing tag turns up later. StripRichText reuses the same
 * path and keeps just the text.
 */
#include "engine/render/rich_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace hs {

namespace {

enum class Kind { Text, Color, Bold, Italic, Size };

struct Token {
    Kind kind = Kind::Text;
    bool closing = false;
    // Set by the pairing pass in Tokenise; a tag token left false is emitted as its raw text.
    bool matched = false;
    std::string raw;  // as written, used when the tag is not honoured
    Color color;
    int size = 0;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast matters because tolower is undefined for negative values, which bytes of UTF-8 text
    // can be where char is signed.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Unquote(const std::string& v) {
    // The size check keeps a lone quote character from counting as both its own opening and
    // closing quote.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Reads the tag starting at text[pos] == '<'. Returns false when it is not a recognised tag.
bool ReadTag(const std::string& text, size_t pos, Token& tok, size_t& end) {
    size_t close = text.find('>', pos + 1);
    if (close == std::string::npos) return false;
    size_t nextOpen = text.find('<', pos + 1);
    // Another '<' before the '>' means this one is plain text: in "1 < 2 <b>" the first is refused
    // and <b> is still found later. With no further '<', npos is larger than any position and the
    // test passes.
    if (nextOpen < close) return false;
    std::string body = text.substr(pos + 1, close - pos - 1);
    // The raw text keeps its original case and quotes, so a tag that ends up unpaired is shown
    // exactly as typed.
    tok.raw = text.substr(pos, close - pos + 1);
    end = close + 1;
    if (!body.empty() && body[0] == '/') {
        tok.closing = true;
        std::string name = Lower(body.substr(1));
        if (name == "color") tok.kind = Kind::Color;
        else if (name == "b") tok.kind = Kind::Bold;
        else if (name == "i") tok.kind = Kind::Italic;
        else if (name == "size") tok.kind = Kind::Size;
        else return false;
        return true;
    }
    std::string lower = Lower(body);
    if (lower == "b") {
        tok.kind = Kind::Bold;
        return true;
    }
    if (lower == "i") {
        tok.kind = Kind::Italic;
        return true;
    }
    size_t eq = body.find('=');
    if (eq == std::string::npos) return false;
    std::string name = Lower(body.substr(0, eq));
    std::string value = Unquote(body.substr(eq + 1));
    if (name == "color") {
        tok.kind = Kind::Color;
        // A bad colour value makes the whole tag unrecognised, so it remains text.
        return ParseRichTextColor(value, tok.color);
    }
    if (name == "size") {
        // At most four digits keeps atoi well within int range, and the digit test refuses signs,
        // spaces and units; a size of 0 is refused below.
        if (value.empty() || value.size() > 4 ||
            !std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); }))
            return false;
        tok.size = std::atoi(value.c_str());
        tok.kind = Kind::Size;
        return tok.size > 0;
    }
    return false;
}

std::vector<Token> Tokenise(const std::string& text) {
    std::vector<Token> out;
    // Neighbouring text is joined into one token, so a refused '<' does not split its
    // surroundings: "a<b" becomes the single token "a<b".
    auto addText = [&](const std::string& s) {
        if (s.empty()) return;
        if (!out.empty() && out.back().kind == Kind::Text) out.back().raw += s;
        else out.push_back(Token{Kind::Text, false, false, s, {}, 0});
    };
    size_t i = 0;
    while (i < text.size()) {
        size_t lt = text.find('<', i);
        if (lt == std::string::npos) {
            addText(text.substr(i));
            break;
        }
        addText(text.substr(i, lt - i));
        Token tok;
        size_t end = 0;
        if (ReadTag(text, lt, tok, end)) {
            out.push_back(std::move(tok));
            i = end;
        } else {
            addText("<");
            // Only the '<' is skipped, not the text up to '>', so a real tag inside the refused
            // stretch is still read.
            i = lt + 1;
        }
    }
    // Pair each closing tag with the nearest still-open tag of its kind; whatever is left unpaired
    // is shown as text.
    std::vector<size_t> open;
    for (size_t k = 0; k < out.size(); ++k) {
        Token& t = out[k];
        if (t.kind == Kind::Text) continue;
        if (!t.closing) {
            open.push_back(k);
            continue;
        }
        // Searches backwards for the nearest opener of the same kind, passing over other kinds so
        // that tags may overlap. In "<b><b>x</b>" the second <b> is paired and the first stays
        // text. The index is unsigned, hence the test before the decrement.
        for (size_t j = open.size(); j-- > 0;) {
            if (out[open[j]].kind == t.kind) {
                out[open[j]].matched = true;
                t.matched = true;
                open.erase(open.begin() + static_cast<std::ptrdiff_t>(j));
                break;
            }
        }
    }
    return out;
}

}  // namespace

bool ParseRichTextColor(const std::string& raw, Color& out) {
    std::string v = Lower(raw);
    if (!v.empty() && v[0] == '#') {
        std::string h = v.substr(1);
        if (h.size() != 3 && h.size() != 4 && h.size() != 6 && h.size() != 8) return false;
        std::vector<int> d;
        for (char c : h) {
            int x = HexDigit(c);
            if (x < 0) return false;
            d.push_back(x);
        }
        // Alpha starts at 1 and keeps that value when the digits give only three channels.
        float ch[4] = {1, 1, 1, 1};
        if (h.size() <= 4) {
            // Multiplying by 17 doubles the digit: 8 becomes 136, which is 0x88, and f becomes
            // 255.
            for (size_t k = 0; k < h.size(); ++k) ch[k] = (d[k] * 17) / 255.f;
        } else {
            // Two digits make one channel: "80" gives 8 * 16 + 0 = 128, stored as 128 / 255.
            for (size_t k = 0; k < h.size() / 2; ++k) ch[k] = (d[2 * k] * 16 + d[2 * k + 1]) / 255.f;
        }
        out = Color(ch[0], ch[1], ch[2], ch[3]);
        return true;
    }
    static const struct {
        const char* name;
        uint32_t rgb;
    } kNames[] = {
        {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
        {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
        {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
        {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
        {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
        {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
    };
    for (auto& n : kNames)
        if (v == n.name) {
            out = Color::FromHex(n.rgb);
            return true;
        }
    return false;
}

std::vector<TextRun> ParseRichText(const std::string& text, Color base) {
    std::vector<Token> toks = Tokenise(text);
    // These point into toks, which must not be changed or resized during the walk.
    std::vector<const Token*> active;  // honoured tags currently open, in opening order
    std::vector<TextRun> runs;
    auto style = [&]() {
        TextRun r;
        r.color = base;
        // Applied in opening order, so the innermost colour or size wins while bold and italic add
        // up. Rebuilding from the base each time brings an outer colour back once the inner one
        // closes.
        for (const Token* t : active) {
            switch (t->kind) {
                case Kind::Color: r.color = t->color; break;
                case Kind::Bold: r.bold = true; break;
                case Kind::Italic: r.italic = true; break;
                case Kind::Size: r.size = t->size; break;
                case Kind::Text: break;
            }
        }
        return r;
    };
    auto emit = [&](const std::string& s) {
        if (s.empty()) return;
        TextRun r = style();
        if (!runs.empty()) {
            TextRun& last = runs.back();
            // Joining equal styles keeps adjacent runs different even across tags that enclose
            // nothing: "a<b></b>c" gives one run, "ac".
            if (last.color == r.color && last.bold == r.bold && last.italic == r.italic && last.size == r.size) {
                last.text += s;
                return;
            }
        }
        r.text = s;
        runs.push_back(std::move(r));
    };
    for (const Token& t : toks) {
        if (t.kind == Kind::Text || !t.matched) {
            emit(t.raw);
            continue;
        }
        if (!t.closing) {
            active.push_back(&t);
            continue;
        }
        // Removes the same opener that Tokenise paired, since unpaired ones were never added. It
        // may lie in the middle: in "<b><i>x</b>y</i>" the italic stays active for y.
        for (size_t j = active.size(); j-- > 0;)
            if (active[j]->kind == t.kind) {
                active.erase(active.begin() + static_cast<std::ptrdiff_t>(j));
                break;
            }
    }
    return runs;
}

std::string StripRichText(const std::string& text) {
    std::string out;
    // The base colour has no effect here, as only the text of the runs is used.
    for (const TextRun& r : ParseRichText(text, Color::white())) out += r.text;
    return out;
}

}  // namespace hs
