#include "game/SkyBackdrop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"

using namespace hs;

namespace {
float Smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
void Show(Image* image, float alpha) {
    if (!image) return;
    const bool on = alpha > 0.003f;
    if (image->sceneObject()->selfActive() != on) image->sceneObject()->SetActive(on);
    if (on && image->color.a != alpha) image->color = Color{1, 1, 1, alpha};
}
}  // namespace

SkyBackdrop::分层 SkyBackdrop::按高度(float m) {
    分层 l;
    l.云量 = Smooth(40, 110, m) * (1 - Smooth(300, 400, m));
    l.高空 = Smooth(120, 260, m);
    l.黄昏 = Smooth(250, 360, m);
    l.夜空 = Smooth(370, 480, m);
    return l;
}

Color SkyBackdrop::天顶色(float m) {
    const 分层 l = 按高度(m);
    Color c{0.243f, 0.608f, 0.878f, 1};                      // the town's sky
    c = Lerp(c, Color{0.078f, 0.298f, 0.663f, 1}, l.高空);   // high sky
    c = Lerp(c, Color{0.255f, 0.180f, 0.431f, 1}, l.黄昏);   // dusk
    c = Lerp(c, Color{0.027f, 0.039f, 0.118f, 1}, l.夜空);   // night
    return c;
}

void SkyBackdrop::OnStart() { Apply(0); }

void SkyBackdrop::OnLateFrame() {
    const float camY = 相机 ? 相机->transform()->position().y : 起点Y;
    const float metres = std::max(0.0f, camY - 起点Y) * 10.0f;
    if (metres != 高度_) Apply(metres);
    // The clouds: drifting sideways on game time, passing by at their parallax.
    const 分层 l = 按高度(metres);
    if (l.云量 <= 0.003f && shownCamY_ == camY) return;
    shownCamY_ = camY;
    auto* root = dynamic_cast<UiRect*>(transform());
    if (!root) return;
    const Rect r = root->rect();
    const float viewUnits = 相机 && 相机->orthoSize > 0 ? 相机->orthoSize * 2 : 12.0f;
    const float ppu = r.height / viewUnits;
    // The clouds' space repeats every `span` units, a little more than the view, so a cloud
    // leaves at the bottom before it comes back at the top.
    const float span = viewUnits * 1.3f;
    const float centre = camY * 视差;
    // The clouds are laid out for a view 720 units wide and scaled with the view; they go round
    // sideways within it.
    const float k = r.width > 0 ? r.width / 720.0f : 1.0f;
    for (云& c : 云朵) {
        if (!c.rect) continue;
        const bool on = l.云量 > 0.003f;
        if (c.rect->sceneObject()->selfActive() != on) c.rect->sceneObject()->SetActive(on);
        if (!on) continue;
        c.x += c.速度 * Time::delta;
        const float w = c.rect->rect().width;
        const float wrapW = 720 + w;
        c.x = std::fmod(c.x + 360 + w * 0.5f, wrapW);
        if (c.x < 0) c.x += wrapW;
        c.x -= 360 + w * 0.5f;
        float dy = std::fmod(c.高度 - centre + span * 0.5f, span);
        if (dy < 0) dy += span;
        dy -= span * 0.5f;
        c.rect->set_localScale({k, k, 1});
        c.rect->set_offset({c.x * k, dy * ppu});
        if (c.image) c.image->color = Color{1, 1, 1, c.透明 * l.云量};
    }
}

void SkyBackdrop::Apply(float metres) {
    高度_ = metres;
    const 分层 l = 按高度(metres);
    // Each opaque layer hides the ones below it, which are then not drawn at all.
    Show(夜空, l.夜空);
    Show(黄昏, l.夜空 >= 1 ? 0 : l.黄昏);
    Show(高空, l.夜空 >= 1 || l.黄昏 >= 1 ? 0 : l.高空);
    Show(城镇, l.夜空 >= 1 || l.黄昏 >= 1 || l.高空 >= 1 ? 0 : 1);
    if (相机) 相机->clearColor = 天顶色(metres);
}
