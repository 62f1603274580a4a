/*
 * Builds the meshes of interface elements, fades their tint and tests hits against a sprite's
 * alpha. Populate picks a drawing rectangle and a uv range, then emits quads or a fan through
 * UiMesh, which groups them by texture in call order. The rectangle, layout sizes and hit test
 * share the same sprite scaling helpers, so a change there moves all of them. A fade is state on
 * the Graphic: FadeTint starts it, OnFrame advances it, and graphics that need frames only for
 * fades have their frame calls paused in between.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"

namespace hs {

// ---- UiMesh ----

void UiMesh::Clear() {
    for (Part& p : parts) {
        // Dropping the reference here keeps a spare part from holding its texture alive; clear()
        // on the vectors keeps their capacity.
        p.texture.reset();
        p.vertices.clear();
        p.indices.clear();
        spare_.push_back(std::move(p));
    }
    parts.clear();
}

// Only the last part is compared, so draw order survives: quads with textures A, B, A give three
// parts, not two. A null texture matches like any other. The returned reference holds only until
// the next call, which may grow `parts`.
UiMesh::Part& UiMesh::PartFor(const std::shared_ptr<Texture>& tex) {
    if (parts.empty() || parts.back().texture != tex) {
        if (spare_.empty()) {
            parts.push_back({tex, {}, {}});
        } else {
            parts.push_back(std::move(spare_.back()));
            spare_.pop_back();
            parts.back().texture = tex;
        }
    }
    return parts.back();
}

void UiMesh::AddQuad(const std::shared_ptr<Texture>& tex, Rect r, Vector2 uvBL, Vector2 uvTR, Color c) {
    auto& p = PartFor(tex);
    // Indices count from the start of the part, which may already hold vertices: a second quad
    // gets base 4 and indices 4, 5, 6, 4, 6, 7.
    int base = static_cast<int>(p.vertices.size());
    p.vertices.push_back({{r.minX(), r.maxY()}, {uvBL.x, uvTR.y}, c});
    p.vertices.push_back({{r.maxX(), r.maxY()}, {uvTR.x, uvTR.y}, c});
    p.vertices.push_back({{r.maxX(), r.minY()}, {uvTR.x, uvBL.y}, c});
    p.vertices.push_back({{r.minX(), r.minY()}, {uvBL.x, uvBL.y}, c});
    for (int i : {0, 1, 2, 0, 2, 3}) p.indices.push_back(base + i);
}

void UiMesh::AddFan(const std::shared_ptr<Texture>& tex, const std::vector<UiVertex>& pts) {
    // Returning before PartFor avoids leaving an empty part behind. From here n points give n - 2
    // triangles, each sharing the first point.
    if (pts.size() < 3) return;
    auto& p = PartFor(tex);
    int base = static_cast<int>(p.vertices.size());
    p.vertices.insert(p.vertices.end(), pts.begin(), pts.end());
    for (int i = 1; i + 1 < static_cast<int>(pts.size()); ++i) {
        p.indices.push_back(base);
        p.indices.push_back(base + i);
        p.indices.push_back(base + i + 1);
    }
}

// ---- Graphic ----

Graphic::Graphic(bool framesOnlyForFades) : framesOnlyForFades_(framesOnlyForFades) {
    // No fade runs at construction, so frame calls stay paused until FadeTint resumes them.
    if (framesOnlyForFades_) PauseFrameCalls(true);
}

void Graphic::OnCreate() { sceneObject()->Add<UiRect>(); }

UiRect* Graphic::uiRect() const { return ComponentCast<UiRect>(transform()); }

// Walks up on every call with no cache. A disabled canvas is passed over and the search goes on
// above it; the result is null when none is enabled.
Canvas* Graphic::canvas() const {
    for (SceneObject* g = sceneObject(); g; g = g->parent())
        if (auto* c = g->Get<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

void Graphic::FadeTint(Color target, float duration, bool ignoreTimeScale) {
    if (duration <= 0) {
        tint_ = tintFrom_ = tintTo_ = target;
        tintDuration_ = 0;
        if (framesOnlyForFades_) PauseFrameCalls(true);
        return;
    }
    // Starting from the current tint lets a new fade interrupt a running one without a jump.
    tintFrom_ = tint_;
    tintTo_ = target;
    tintTime_ = 0;
    tintDuration_ = duration;
    tintIgnoreTimeScale_ = ignoreTimeScale;
    if (framesOnlyForFades_) PauseFrameCalls(false);
}

void Graphic::OnFrame() {
    if (tintDuration_ <= 0) return;
    tintTime_ += tintIgnoreTimeScale_ ? Time::realDelta : Time::delta;
    // The clamp makes the last step land on the target: with a duration of 0.2, 0.05 elapsed gives
    // 0.25, and 0.3 elapsed gives 1. A duration of 0 then marks the fade as finished.
    float t = std::min(1.f, tintTime_ / tintDuration_);
    tint_ = Color::Lerp(tintFrom_, tintTo_, t);
    if (t >= 1) {
        tintDuration_ = 0;
        if (framesOnlyForFades_) PauseFrameCalls(true);
    }
}

// ---- Image ----

namespace {
// uv (draw-list convention, v down) of a point given in texture pixels from the bottom-left.
Vector2 Uv(const Texture& t, float px, float py) { return {px / t.width(), 1.f - py / t.height()}; }
}  // namespace

// Sprite pixels per canvas unit: a 200 ppu sprite on a canvas with reference 100 gives 2, so 64
// pixels prefer 32 units. Both sides fall back to 100.
float Image::PixelsPerUnit() const {
    float ref = 100;
    if (auto* c = canvas()) ref = c->referencePixelsPerUnit;
    float ppu = sprite && sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100;
    return ppu / ref;
}

float Image::preferredWidth() const { return sprite ? sprite->rect.width / PixelsPerUnit() : 0; }
float Image::preferredHeight() const { return sprite ? sprite->rect.height / PixelsPerUnit() : 0; }

void Image::SizeToSprite() {
    if (!sprite) return;
    auto* rt = uiRect();
    rt->set_maxAnchor(rt->minAnchor());
    rt->set_extraSize({preferredWidth(), preferredHeight()});
}

Rect Image::DrawingRect() const {
    Rect r = uiRect()->rect();
    if (!preserveAspect || !sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0 || type == Type::Sliced)
        return r;
    float spriteRatio = sprite->rect.width / sprite->rect.height;
    float rectRatio = r.height > 0 ? r.width / r.height : 0;
    Vector2 piv = uiRect()->pivot();
    // The sprite is fitted inside the rectangle and the pivot shares out the spare room. A 200x100
    // sprite in a 100x100 rectangle gets height 50, and with pivot 0.5 it moves up by 25.
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        r.y += (r.height - h) * piv.y;
        r.height = h;
    } else {
        float w = r.height * spriteRatio;
        r.x += (r.width - w) * piv.x;
        r.width = w;
    }
    return r;
}

void Image::Populate(UiMesh& mesh, Color multiplier) {
    const Color c = color * multiplier;
    Rect r = DrawingRect();
    std::shared_ptr<Texture> tex = sprite ? sprite->texture : nullptr;
    Vector2 uvBL{0, 1}, uvTR{1, 0};
    Rect sr;
    if (tex) {
        sr = sprite->rect;
        uvBL = Uv(*tex, sr.minX(), sr.minY());
        uvTR = Uv(*tex, sr.maxX(), sr.maxY());
    }
    // Takes fractions of the sprite from its bottom-left, so partial quads stay within the
    // sprite's own area of the texture.
    auto lerpUv = [&](float fx, float fy) {
        return Vector2{uvBL.x + (uvTR.x - uvBL.x) * fx, uvBL.y + (uvTR.y - uvBL.y) * fy};
    };

    // A sliced image without a texture falls through to the plain quad at the end.
    if (type == Type::Sliced && tex) {
        Vector4 b = sprite->border;  // left, bottom, right, top in pixels
        float ppu = PixelsPerUnit();
        float bl = b.x / ppu, bb = b.y / ppu, br = b.z / ppu, bt = b.w / ppu;
        // Borders larger than the rectangle shrink in proportion rather than overlap.
        if (bl + br > r.width && bl + br > 0) {
            // Borders of 30 and 30 in a width of 40 become 20 each. The uv cuts below still use
            // the full pixel border, so the border art is squeezed, not cropped.
            float k = r.width / (bl + br);
            bl *= k;
            br *= k;
        }
        if (bb + bt > r.height && bb + bt > 0) {
            float k = r.height / (bb + bt);
            bb *= k;
            bt *= k;
        }
        float xs[4] = {r.minX(), r.minX() + bl, r.maxX() - br, r.maxX()};
        float ys[4] = {r.minY(), r.minY() + bb, r.maxY() - bt, r.maxY()};
        float us[4] = {0, b.x / sr.width, 1 - b.z / sr.width, 1};
        float vs[4] = {0, b.y / sr.height, 1 - b.w / sr.height, 1};
        for (int yi = 0; yi < 3; ++yi)
            for (int xi = 0; xi < 3; ++xi) {
                if (xi == 1 && yi == 1 && !fillCenter) continue;
                Rect q{xs[xi], ys[yi], xs[xi + 1] - xs[xi], ys[yi + 1] - ys[yi]};
                // A zero border or a used-up middle leaves cells with no area; these add no quad.
                if (q.width <= 0 || q.height <= 0) continue;
                mesh.AddQuad(tex, q, lerpUv(us[xi], vs[yi]), lerpUv(us[xi + 1], vs[yi + 1]), c);
            }
        return;
    }

    if (type == Type::Filled) {
        float f = math::Clamp01(fillAmount);
        if (f <= 0) return;
        if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
            bool horiz = fillMethod == FillMethod::Horizontal;
            // Filling 0.25 covers 0 to 0.25, or 0.75 to 1 with origin 1. The uv is cut by the same
            // fractions, so the picture is revealed rather than squashed.
            float f0 = fillOrigin == 1 ? 1 - f : 0, f1 = fillOrigin == 1 ? 1 : f;
            Rect q = r;
            Vector2 a = uvBL, bq = uvTR;
            if (horiz) {
                q.x = r.x + r.width * f0;
                q.width = r.width * (f1 - f0);
                a = lerpUv(f0, 0);
                bq = lerpUv(f1, 1);
            } else {
                q.y = r.y + r.height * f0;
                q.height = r.height * (f1 - f0);
                a = lerpUv(0, f0);
                bq = lerpUv(1, f1);
            }
            mesh.AddQuad(tex, q, a, bq, c);
            return;
        }
        // Radial: a fan from the centre over the swept part of the rectangle's outline.
        const float startAngles[4] = {-90, 0, 90, 180};  // bottom, right, top, left (degrees, ccw from +x)
        float start = startAngles[std::clamp(fillOrigin, 0, 3)];
        // Positive is counter-clockwise: a clockwise quarter from the top runs from 90 by -90 to
        // 0, the right side.
        float sweep = 360 * f * (fillClockwise ? -1.f : 1.f);
        auto pointAt = [&](float deg) {
            float rad = deg * math::kDegToRad;
            float dx = std::cos(rad), dy = std::sin(rad);
            float hx = r.width * 0.5f, hy = r.height * 0.5f;
            // Scales the direction until it meets the nearer side. The huge value stands in for a
            // side the ray runs parallel to, avoiding a division by almost zero.
            float tx = std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e30f;
            float ty = std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e30f;
            float t = std::min(tx, ty);
            return Vector2{r.center().x + dx * t, r.center().y + dy * t};
        };
        auto vert = [&](Vector2 p) {
            float fx = r.width > 0 ? (p.x - r.x) / r.width : 0, fy = r.height > 0 ? (p.y - r.y) / r.height : 0;
            return UiVertex{p, lerpUv(fx, fy), c};
        };
        std::vector<UiVertex> pts{vert(r.center())};
        pts.push_back(vert(pointAt(start)));
        // Corners lie at the diagonal angles; include every corner inside the sweep, in order.
        float diag = std::atan2(r.height, r.width) * math::kRadToDeg;
        const float corners[4] = {diag, 180 - diag, 180 + diag, 360 - diag};
        std::vector<float> inner;
        // Corners are tried on neighbouring turns because start and sweep can leave the 0 to 360
        // range. In a square, a clockwise half from 90 finds 45 at distance 45 and 315, taken as
        // -45, at distance 135.
        for (int k = -1; k <= 2; ++k)
            for (float a : corners) {
                float ang = a + 360.f * k;
                float rel = (ang - start) * (sweep < 0 ? -1.f : 1.f);
                if (rel > 0 && rel < std::fabs(sweep)) inner.push_back(rel);
            }
        // Distances run along the sweep, so sorting puts the corners in outline order; out of
        // order, the fan's triangles would overlap.
        std::sort(inner.begin(), inner.end());
        for (float rel : inner) pts.push_back(vert(pointAt(start + rel * (sweep < 0 ? -1.f : 1.f))));
        pts.push_back(vert(pointAt(start + sweep)));
        mesh.AddFan(tex, pts);
        return;
    }

    mesh.AddQuad(tex, r, uvBL, uvTR, c);
}

bool Image::HitsAt(Vector2 local) const {
    if (hitAlphaThreshold <= 0 || !sprite || !sprite->texture) return true;
    Rect r = DrawingRect();
    if (r.width <= 0 || r.height <= 0) return false;
    float fx = math::Clamp01((local.x - r.x) / r.width), fy = math::Clamp01((local.y - r.y) / r.height);
    const Texture& t = *sprite->texture;
    // The right edge (fraction 1) would index one past the last pixel: 64 on a 64-wide texture,
    // clamped to 63.
    int px = std::clamp(static_cast<int>(sprite->rect.x + fx * sprite->rect.width), 0, t.width() - 1);
    int pyUp = std::clamp(static_cast<int>(sprite->rect.y + fy * sprite->rect.height), 0, t.height() - 1);
    // Rows were counted from the bottom, while GetPixel is given them from the top.
    return t.GetPixel(px, t.height() - 1 - pyUp).a >= hitAlphaThreshold;
}

}  // namespace hs
