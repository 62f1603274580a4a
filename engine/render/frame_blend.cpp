#include "engine/render/frame_blend.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace hs {

namespace {
struct Kept {
    DrawList older, newer;
    int frames = 0;  // pictures kept since the last reset (0, 1, or 2 and more)
    bool installed = false;
};
Kept& K() {
    static Kept* k = new Kept;
    return *k;
}

Vector2 Lerp(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

bool SameShape(const DrawBatch& a, const DrawBatch& b) {
    return a.texture == b.texture && a.vertices.size() == b.vertices.size() && a.indices == b.indices &&
        a.hasClip == b.hasClip;
}
}  // namespace

void FrameBlend::Install() {
    Kept& k = K();
    if (k.installed) return;
    k.installed = true;
    // Each whole-step frame's picture: the newer becomes the older, the frame's the newer, and
    // the draw list is empty again for the next frame of the same call.
    Engine::AddHook(Phase::WholeFrameDrawn, "frame-blend", [] {
        Kept& kk = K();
        std::swap(kk.older, kk.newer);
        kk.newer = DrawList::Current();
        DrawList::Current().Clear();
        if (kk.frames < 2) ++kk.frames;
    });
    Engine::AddHook(Phase::Reset, "frame-blend", [] { Reset(); });
}

void FrameBlend::Reset() {
    Kept& k = K();
    k.older.Clear();
    k.newer.Clear();
    k.frames = 0;
}

void FrameBlend::Blend(const DrawList& older, const DrawList& newer, float t, DrawList& out) {
    out = newer;
    if (older.batches_.size() != newer.batches_.size()) return;
    for (size_t i = 0; i < newer.batches_.size(); ++i) {
        const DrawBatch& a = older.batches_[i];
        DrawBatch& o = out.batches_[i];
        if (!SameShape(a, o)) continue;
        for (size_t v = 0; v < o.vertices.size(); ++v) {
            o.vertices[v].position = Lerp(a.vertices[v].position, o.vertices[v].position, t);
            o.vertices[v].color = Lerp(a.vertices[v].color, o.vertices[v].color, t);
        }
    }
    if (older.lines_.size() == newer.lines_.size()) {
        for (size_t i = 0; i < out.lines_.size(); ++i) {
            out.lines_[i].a = Lerp(older.lines_[i].a, out.lines_[i].a, t);
            out.lines_[i].b = Lerp(older.lines_[i].b, out.lines_[i].b, t);
        }
    }
}

void FrameBlend::Compose(DrawList& list) {
    Kept& k = K();
    if (!Time::wholeStepFrame || k.frames == 0) {
        // Frames of the display's own rate: the next whole-step run starts from its own pictures.
        if (!Time::wholeStepFrame) Reset();
        return;
    }
    if (k.frames < 2) {
        list = k.newer;
        return;
    }
    Blend(k.older, k.newer, Time::stepBlend, list);
}

}  // namespace hs
