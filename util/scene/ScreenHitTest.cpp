/*
 * Tests the pointer against interface elements, and also sizes background pictures and finds box
 * corners. The image test goes from the rectangle to the optional occlusion check, then to local
 * coordinates, and last to the alpha sample, so a miss ends early. Occlusion, element listing and
 * outside clicks share the active router's hit list, whose front entry is the top-most, and use
 * IsChildOrSame to count an element's descendants as part of it. Pointer position is read anew
 * from Input in each query.
 */
#include "util/scene/ScreenHitTest.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/ui_rect.h"
#include "util/VectorExtensions.h"

using namespace hs;
using namespace hs::util;

namespace {

Vector2 PointerXY() {
    Vector3 p = Input::pointer();
    return {p.x, p.y};
}

// Overlay canvases are projected without a camera; the others through theirs, else the given one.
const Camera* CameraFor(const Graphic* g, const Camera* given) {
    Canvas* c = g ? g->canvas() : nullptr;
    if (c && !c->projectionCamera()) return nullptr;
    if (c && c->projectionCamera()) return c->projectionCamera();
    return given;
}

}  // namespace

// The caller must make sure that image, sprite and texture are set; only the size and the pixel
// buffer are checked here.
float ImageExtensions::SampleAlpha(const Image* image, float u, float v) {
    const Texture& tex = *image->sprite->texture;
    int w = tex.width(), h = tex.height();
    if (w <= 0 || h <= 0 || tex.pixels().size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return -1;
    // Scaling by w - 1 puts u 0 and 1 exactly on the first and last columns. With w 4, u 0.5 gives
    // fx 1.5: columns 1 and 2, each weighted 0.5.
    float fx = std::clamp(u, 0.f, 1.f) * static_cast<float>(w - 1);
    float fy = std::clamp(v, 0.f, 1.f) * static_cast<float>(h - 1);
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    // On the last column or row the neighbour would lie outside the texture, so the edge pixel is
    // used twice.
    int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    float a0 = tex.GetPixel(x0, y0).a * (1 - tx) + tex.GetPixel(x1, y0).a * tx;
    float a1 = tex.GetPixel(x0, y1).a * (1 - tx) + tex.GetPixel(x1, y1).a * tx;
    return a0 * (1 - ty) + a1 * ty;
}

bool ImageExtensions::IsMouseOverNonTransparentArea(const Image* image, const Camera* canvasCamera,
                                                    bool checkOcclusion) {
    if (!image || !image->sprite || !image->sprite->texture) return false;
    if (!canvasCamera) canvasCamera = Camera::Primary();
    const UiRect* rect = image->uiRect();
    if (!rect) return false;
    const Camera* cam = CameraFor(image, canvasCamera);
    Vector2 pointer = PointerXY();
    if (!UiRectScreen::ContainsScreenPoint(rect, pointer, cam)) return false;
    if (checkOcclusion && IsOccludedByOtherUI(image, cam)) return false;
    Vector2 local;
    if (!UiRectScreen::ScreenToLocal(rect, pointer, cam, local)) return false;
    Rect r = rect->rect();
    if (r.width <= 0 || r.height <= 0) return false;
    // Local coordinates are relative to the rectangle's own origin: with r.x -100 and width 200,
    // local.x 50 gives u 0.75.
    float u = std::clamp((local.x - r.x) / r.width, 0.f, 1.f);
    float v = std::clamp((local.y - r.y) / r.height, 0.f, 1.f);
    float a = SampleAlpha(image, u, v);
    // A negative value is SampleAlpha's mark for unreadable pixels, not an alpha, so it is
    // reported instead of passing as transparent.
    if (a < 0) {
        Log::Error("纹理 " + image->sprite->texture->name() + " 不可读，请在导入设置中启用 Read/Write");
        return false;
    }
    return a >= 0.1f;
}

bool ImageExtensions::IsOccludedByOtherUI(const Image* image, const Camera*) {
    if (!image || !image->canvas()) return false;
    PointerRouter* router = PointerRouter::Active();
    if (!router) return false;
    auto hits = router->HitTest(PointerXY());
    if (hits.empty() || !hits.front().sceneObject) return false;
    // A hit on the image's own descendant does not hide it; any other front-most object does.
    return !CheckOffExtensions::IsChildOrSame(hits.front().sceneObject.get(), image->sceneObject());
}

std::vector<SceneObject*> ImageExtensions::GetUIElementsAtMousePosition(const Canvas* canvas) {
    // The canvas's own hits: the router tests every canvas, front first, and what lies on other
    // canvases is left out (a canvas nested below this one counts as part of it).
    std::vector<SceneObject*> out;
    PointerRouter* router = PointerRouter::Active();
    if (!router || !canvas) return out;
    for (auto& h : router->HitTest(PointerXY()))
        if (h.sceneObject && CheckOffExtensions::IsChildOrSame(h.sceneObject.get(), canvas->sceneObject()))
            out.push_back(h.sceneObject.get());
    // These are plain pointers that carry no ownership, so they must not be kept beyond the
    // objects' lifetime.
    return out;
}

void ImageExtensions::自动调整背景图(Image* image) {
    if (!image || !image->sprite || !image->sprite->texture) return;
    UiRect* rt = image->uiRect();
    SceneObject* parent = image->sceneObject()->parent();
    // The search starts at the parent, so a canvas on the image itself is not taken as the area to
    // cover.
    Canvas* canvas = parent ? parent->FindInParents<Canvas>() : nullptr;
    if (!rt || !canvas || !canvas->uiRect()) return;
    Vector2 s = canvas->uiRect()->rect().size();
    auto tw = static_cast<float>(image->sprite->texture->width());
    auto th = static_cast<float>(image->sprite->texture->height());
    if (tw <= 0 || th <= 0) return;
    rt->set_minAnchor({0.5f, 0.5f});
    rt->set_maxAnchor({0.5f, 0.5f});
    rt->set_pivot({0.5f, 0.5f});
    // The larger ratio covers both axes: a 1000 x 1000 picture in a 1920 x 1080 canvas gets k 1.92
    // and becomes 1920 x 1920, overflowing in height.
    float k = std::max(s.x / tw, s.y / th);
    rt->set_extraSize({k * tw, k * th});
}

bool CanvasExtensions::IsMouseOverUI(const Canvas* canvas, const UiRect* uiRect) {
    if (!uiRect) return false;
    const Camera* cam = canvas ? canvas->projectionCamera() : nullptr;
    Vector2 local;
    if (!UiRectScreen::ScreenToLocal(uiRect, PointerXY(), cam, local)) return false;
    return uiRect->rect().Contains(local);
}

void CheckOffExtensions::CheckOff(const ClickOff& self, const std::function<void()>& fun) {
    if (!self.On || !Input::MousePressed(0)) return;
    auto call = [&] {
        if (fun) fun();
    };
    PointerRouter* router = PointerRouter::Active();
    std::vector<PointerHit> hits;
    if (router) hits = router->HitTest(PointerXY());
    // No router also ends here, as the list stays empty: the press counts as outside.
    if (hits.empty()) return call();
    SceneObject* hit = hits.front().sceneObject.get();
    SceneObject* target = self.RayCastTarget.get();
    // Without a target there is no inside, so any press calls fun while On is set.
    if (!hit || !target) return call();
    if (!IsChildOrSame(hit, target)) call();
}

bool CheckOffExtensions::IsChildOrSame(const SceneObject* potentialChild, const SceneObject* potentialParent) {
    if (!potentialChild || !potentialParent) return false;
    for (const SceneObject* g = potentialChild; g; g = g->parent())
        if (g == potentialParent) return true;
    return false;
}

std::vector<Vector3> BoxShapeExtensions::GetPoints(const BoxCollider* collider) {
    std::vector<Vector3> out;
    if (!collider) return out;
    // Turning a box about its centre leaves the centre of its bounds in place, so it serves as the
    // pivot for the unturned corners.
    Vector3 c3 = collider->bounds().center;
    Vector2 c{c3.x, c3.y};
    Vector3 scale = collider->transform()->worldScale();
    float w = collider->size().x * scale.x, h = collider->size().y * scale.y;
    float a = collider->transform()->angles().z;
    a = std::fmod(a, 360.f);
    // fmod keeps the sign: -450 becomes -90, then 270.
    if (a < 0) a += 360.f;
    const Vector2 corners[4] = {
        {c.x - w / 2, c.y - h / 2}, {c.x + w / 2, c.y - h / 2}, {c.x + w / 2, c.y + h / 2}, {c.x - w / 2, c.y + h / 2}};
    for (Vector2 p : corners) {
        Vector2 r = VectorExtensions::Rotate(p, c, a);
        out.push_back({r.x, r.y, 0});
    }
    return out;
}
