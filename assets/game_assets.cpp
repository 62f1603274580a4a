#include "assets/game_assets.h"

#include <atomic>
#include <thread>

#include "assets/art_parts.h"
#include "engine/resources/resources.h"

#ifdef HS_HAVE_GAME_SOUNDS
#include "assets/sounds.h"
#endif

namespace hs::assets {

namespace {

struct SpriteDef {
    std::string path;
    art::Canvas (*paint)();
    Vector4 border{};  ///< nine-slice borders: left, bottom, right, top
    Vector2 pivot{0.5f, 0.5f};
};

template <int I>
art::Canvas House() { return art::PaintHouse(I); }
art::Canvas Button() { return art::PaintButton(false); }
art::Canvas ButtonPressed() { return art::PaintButton(true); }
art::Canvas ToggleOff() { return art::PaintToggle(false); }
art::Canvas ToggleOn() { return art::PaintToggle(true); }
art::Canvas LevelLocked() { return art::PaintLevelButton(true); }
art::Canvas LevelOpen() { return art::PaintLevelButton(false); }

const std::vector<SpriteDef>& Defs() {
    static const std::vector<SpriteDef> defs = {
        {"Sprite/House/house_0", House<0>},
        {"Sprite/House/house_1", House<1>},
        {"Sprite/House/house_2", House<2>},
        {"Sprite/House/house_3", House<3>},
        {"Sprite/House/house_4", House<4>},
        {"Sprite/House/house_5", House<5>},
        {"Sprite/Crane/gear", art::PaintGear},
        {"Sprite/Crane/arm", art::PaintArm},
        {"Sprite/Crane/rope", art::PaintRope, {}, {0.5f, 1.f}},
        {"Sprite/Crane/hook", art::PaintHook, {}, {0.5f, 1.f}},
        {"Sprite/Scene/sky", art::PaintSky},
        {"Sprite/Scene/ground", art::PaintGround, {}, {0.5f, 1.f}},
        {"Sprite/Scene/city", art::PaintCity, {}, {0.5f, 0.f}},
        {"Sprite/UI/panel", art::PaintPanel, {48, 48, 48, 48}},
        {"Sprite/UI/button", Button, {36, 40, 36, 40}},
        {"Sprite/UI/button_pressed", ButtonPressed, {36, 40, 36, 40}},
        {"Sprite/UI/toggle_off", ToggleOff},
        {"Sprite/UI/toggle_on", ToggleOn},
        {"Sprite/UI/checkmark", art::PaintCheckmark},
        {"Sprite/UI/slider_bg", art::PaintSliderBackground, {14, 13, 14, 13}},
        {"Sprite/UI/slider_fill", art::PaintSliderFill, {14, 13, 14, 13}},
        {"Sprite/UI/slider_handle", art::PaintSliderHandle},
        {"Sprite/UI/level_locked", LevelLocked},
        {"Sprite/UI/level_open", LevelOpen},
        {"Sprite/UI/star", art::PaintStar},
        {"Sprite/UI/back_arrow", art::PaintBackArrow},
        {"Sprite/UI/pause", art::PaintPause},
        {"Sprite/UI/circle", art::PaintCircle},
        {"Sprite/Logo/studio", art::PaintStudioLogo},
        {"Sprite/Logo/game", art::PaintGameLogo},
        {"Sprite/Logo/engine", art::PaintEngineLogo},
    };
    return defs;
}

std::string LastSegment(const std::string& path) { return path.substr(path.rfind('/') + 1); }

struct Painted {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// The painters are pure functions of their inputs, so they run side by side; textures are
// made on the calling thread afterwards because texture ids come from a plain counter.
std::vector<Painted> PaintAll(const std::vector<SpriteDef>& defs) {
    std::vector<Painted> out(defs.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < defs.size();) {
            art::Canvas c = defs[i].paint();
            out[i] = {c.width(), c.height(), c.ToPixels()};
        }
    };
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < n; ++t) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    return out;
}

#ifdef HS_HAVE_GAME_SOUNDS
// Synthesising every clip (the music loops above all) costs far more than the pictures, so the
// clips are made together on the first load of any of them.
void RegisterSounds() {
    auto cache = std::make_shared<std::vector<GeneratedSound>>();
    for (const std::string& path : GameSoundPaths()) {
        Resources::RegisterProvider<AudioClip>(path, [cache, path]() -> std::shared_ptr<AudioClip> {
            if (cache->empty()) *cache = GenerateGameSounds();
            for (const GeneratedSound& s : *cache)
                if (s.path == path) return s.clip;
            return nullptr;
        });
    }
}
#endif

}  // namespace

const std::vector<std::string>& GameSpritePaths() {
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> p;
        for (const SpriteDef& d : Defs()) p.push_back(d.path);
        return p;
    }();
    return paths;
}

void RegisterGameAssets() {
    const auto& defs = Defs();
    std::vector<Painted> painted = PaintAll(defs);
    for (size_t i = 0; i < defs.size(); ++i) {
        const SpriteDef& d = defs[i];
        const std::string name = LastSegment(d.path);
        auto texture = std::make_shared<Texture>(painted[i].width, painted[i].height, name);
        texture->pixels() = std::move(painted[i].pixels);
        Resources::Register<Texture>(d.path, texture);
        auto sprite = Sprite::Create(texture, name, d.border);
        sprite->pivot = d.pivot;
        Resources::Register<Sprite>(d.path, sprite);
    }
#ifdef HS_HAVE_GAME_SOUNDS
    RegisterSounds();
#endif
}

}  // namespace hs::assets
