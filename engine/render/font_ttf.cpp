// Font::Default(): SDL2_ttf over a font file located through fontconfig, else over the game's
// own font that the build cut from the same CJK font (HS_FALLBACK_FONT_PATH).
#include <SDL.h>
#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/render/font.h"

namespace hs {

namespace {

struct FontFile {
    std::string path;
    int index = 0;
};

#ifdef __EMSCRIPTEN__
// A browser has no font catalogue: the build packs one font file that covers the game's texts
// into the page's file system, at HS_WEB_FONT_PATH.
bool LocateFont(FontFile& out) {
    out.path = HS_WEB_FONT_PATH;
    out.index = 0;
    return true;
}
#else
// Characters the game shows in its own texts; a font without them would draw empty boxes.
constexpr FcChar32 kMustCover[] = {0x9AD8 /* 高 */, 0x5EA6 /* 度 */};

bool Covers(FcPattern* font) {
    FcCharSet* cs = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &cs) != FcResultMatch || !cs) return false;
    for (FcChar32 c : kMustCover)
        if (!FcCharSetHasChar(cs, c)) return false;
    return true;
}

bool LocateFont(FontFile& out) {
    if (!FcInit()) return false;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
    if (!pat) return false;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcFontSet* set = FcFontSort(nullptr, pat, FcFalse, nullptr, &res);
    bool found = false;
    if (set) {
        for (int i = 0; i < set->nfont && !found; ++i) {
            FcPattern* f = set->fonts[i];
            FcChar8* file = nullptr;
            if (FcPatternGetString(f, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
            if (!Covers(f)) continue;
            int index = 0;
            FcPatternGetInteger(f, FC_INDEX, 0, &index);
            out.path = reinterpret_cast<const char*>(file);
            out.index = index;
            found = true;
        }
        FcFontSetDestroy(set);
    }
    FcPatternDestroy(pat);
    return found;
}
#endif

int TtfStyle(FontStyle s) {
    switch (s) {
        case FontStyle::Bold: return TTF_STYLE_BOLD;
        case FontStyle::Italic: return TTF_STYLE_ITALIC;
        case FontStyle::BoldItalic: return TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
        case FontStyle::Normal: break;
    }
    return TTF_STYLE_NORMAL;
}

class TtfFont final : public Font {
public:
    // Rendered lines kept: at most this many bytes of pixels (a line's texture is freed, with
    // any GPU copy of it, when it leaves the cache and no text still shows it).
    static constexpr size_t kLineCacheBytes = size_t{8} << 20;

    explicit TtfFont(FontFile file) : file_(std::move(file)) {}
    ~TtfFont() override {
        for (auto& [key, f] : faces_) TTF_CloseFont(f);
    }

    const std::string& path() const override { return file_.path; }

    float MeasureWidth(const std::string& utf8, int size, FontStyle style) override {
        if (utf8.empty()) return 0;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(Face(size, style), utf8.c_str(), &w, &h) != 0) return 0;
        return static_cast<float>(w);
    }
    float LineHeight(int size) override { return static_cast<float>(TTF_FontLineSkip(Face(size, FontStyle::Normal))); }
    float Ascent(int size) override { return static_cast<float>(TTF_FontAscent(Face(size, FontStyle::Normal))); }

    std::shared_ptr<Texture> RenderLine(const std::string& utf8, int size, FontStyle style) override {
        std::string key = std::to_string(size) + '/' + std::to_string(static_cast<int>(style)) + '/' + utf8;
        if (auto it = lines_.find(key); it != lines_.end()) {
            lru_.splice(lru_.begin(), lru_, it->second.lruPos);
            return it->second.texture;
        }
        auto tex = Render(utf8, size, style);
        ++linesRendered_;
        const size_t bytes = static_cast<size_t>(tex->width()) * static_cast<size_t>(tex->height()) * 4;
        lru_.push_front(key);
        lines_[key] = {tex, lru_.begin(), bytes};
        cachedBytes_ += bytes;
        while (cachedBytes_ > kLineCacheBytes && lines_.size() > 1) {
            auto old = lines_.find(lru_.back());
            cachedBytes_ -= old->second.bytes;
            lines_.erase(old);
            lru_.pop_back();
        }
        return tex;
    }

private:
    TTF_Font* Face(int size, FontStyle style) {
        size = std::max(size, 1);
        auto key = std::make_pair(size, static_cast<int>(style));
        if (auto it = faces_.find(key); it != faces_.end()) return it->second;
        TTF_Font* f = TTF_OpenFontIndex(file_.path.c_str(), size, file_.index);
        if (!f)
            throw std::runtime_error("Font: cannot open " + file_.path + " at size " + std::to_string(size) + ": " +
                                     TTF_GetError());
        TTF_SetFontStyle(f, TtfStyle(style));
        faces_[key] = f;
        return f;
    }

    std::shared_ptr<Texture> Blank(int size) {
        int h = std::max(1, static_cast<int>(LineHeight(size)));
        return std::make_shared<Texture>(1, h, "text:");
    }

    std::shared_ptr<Texture> Render(const std::string& utf8, int size, FontStyle style) {
        if (utf8.empty()) return Blank(size);
        SDL_Surface* s = TTF_RenderUTF8_Blended(Face(size, style), utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) {
            Log::Warning(std::string("Font: cannot render text: ") + TTF_GetError());
            return Blank(size);
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!rgba || rgba->w <= 0 || rgba->h <= 0) {
            if (rgba) SDL_FreeSurface(rgba);
            return Blank(size);
        }
        auto tex = std::make_shared<Texture>(rgba->w, rgba->h, "text:" + utf8);
        SDL_LockSurface(rgba);
        auto* dst = tex->pixels().data();
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(dst + static_cast<size_t>(y) * rgba->w,
                        static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<size_t>(rgba->w) * 4);
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        return tex;
    }

    struct Line {
        std::shared_ptr<Texture> texture;
        std::list<std::string>::iterator lruPos;
        size_t bytes = 0;
    };
    size_t cachedBytes_ = 0;
    FontFile file_;
    std::map<std::pair<int, int>, TTF_Font*> faces_;
    std::unordered_map<std::string, Line> lines_;
    std::list<std::string> lru_;  // most recent first
};

}  // namespace

namespace {

// Whether SDL_ttf can open the file's face; the reason in `why` when it cannot.
bool Opens(const FontFile& file, std::string& why) {
    TTF_Font* f = TTF_OpenFontIndex(file.path.c_str(), 16, file.index);
    if (!f) {
        why = TTF_GetError();
        return false;
    }
    TTF_CloseFont(f);
    return true;
}

}  // namespace

Font& Font::Default() {
    static std::unique_ptr<TtfFont> font;
    if (font) return *font;
    // SDL_ttf needs no video subsystem, so this works headless as well.
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("Font: TTF_Init failed: ") + TTF_GetError());
    FontFile file;
    std::string why = "no installed font covers Chinese text (looked for sans-serif:lang=zh-cn through fontconfig)";
    bool usable = LocateFont(file);
    if (usable && !Opens(file, why)) {
        why = "the installed font " + file.path + " found through fontconfig cannot be opened (" + why + ")";
        usable = false;
    }
#ifdef HS_FALLBACK_FONT_PATH
    // Without an installed font the interface would have no text at all: the build's own cut of
    // the same font stands in (it covers every character the game's sources and data use).
    if (!usable) {
        FontFile own{HS_FALLBACK_FONT_PATH, 0};
        std::string ownWhy;
        if (!Opens(own, ownWhy))
            throw std::runtime_error(
                "Font: " + why + ", and the game's own font " + own.path + " cannot be opened either (" + ownWhy +
                "); install the Debian package fonts-wqy-microhei, or build again to make " + own.path);
        Log::Warning("Font: " + why + "; using the game's own font " + own.path);
        file = std::move(own);
        usable = true;
    }
#endif
    if (!usable) throw std::runtime_error("Font: " + why + "; install the Debian package fonts-wqy-microhei");
    font = std::make_unique<TtfFont>(std::move(file));
    return *font;
}

}  // namespace hs
