#include "assets/game_assets.h"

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
    Vector4 border{};        ///< nine-slice borders: left, bottom, right, top
    Vector2 pivot{0.5f, 0.5f};
};

art::Canvas House0() { return art::PaintHouse(0); }
art::Canvas House1() { return art::PaintHouse(1); }
art::Canvas House2() { return art::PaintHouse(2); }
art::Canvas House3() { return art::PaintHouse(3); }
art::Canvas House4() { return art::PaintHouse(4); }
art::Canvas House5() { return art::PaintHouse(5); }

const std::vector<SpriteDef>& Defs() {
    static const std::vector<SpriteDef> defs = {
        {"Sprite/House/house_0", House0},
        {"Sprite/House/house_1", House1},
        {"Sprite/House/house_2", House2},
        {"Sprite/House/house_3", House3},
        {"Sprite/House/house_4", House4},
        {"Sprite/House/house_5", House5},
        {"Sprite/Crane/gear", art::PaintGear},
        {"Sprite/Crane/arm", art::PaintArm},
        {"Sprite/Crane/rope", art::PaintRope, {}, {0.5f, 1.f}},
        {"Sprite/Crane/hook", art::PaintHook, {}, {0.5f, 1.f}},
        {"Sprite/Scene/sky", art::PaintSky},
        {"Sprite/Scene/ground", art::PaintGround, {}, {0.5f, 1.f}},
        {"Sprite/Scene/city", art::PaintCity, {}, {0.5f, 0.f}},
    };
    return defs;
}

std::string LastSegment(const std::string& path) { return path.substr(path.rfind('/') + 1); }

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
    for (const SpriteDef& d : Defs()) {
        const std::string name = LastSegment(d.path);
        auto texture = d.paint().ToTexture(name);
        Resources::Register<Texture>(d.path, texture);
        auto sprite = Sprite::Create(texture, name, d.border);
        sprite->pivot = d.pivot;
        Resources::Register<Sprite>(d.path, sprite);
    }
#ifdef HS_HAVE_GAME_SOUNDS
    for (auto& s : GenerateGameSounds()) Resources::Register<AudioClip>(s.path, s.clip);
#endif
}

}  // namespace hs::assets
