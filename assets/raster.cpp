/*
 * Computes signed distances to polygons and holds the pixels that pictures are painted into, whole
 * or as one horizontal band of rows. A RowBand sets the current thread's band, a Canvas reads it
 * once at construction to fix its rows, and the RowBand's destructor puts the previous band back.
 * Pixels are kept premultiplied by alpha, and At and ToPixels divide the alpha out again.
 */
#include "assets/raster.h"

#include <stdexcept>
#include <string>

namespace hs::art {

float SdConvex(float px, float py, const Vector2* pts, int n) {
    // Signed area decides the winding so callers may list vertices either way.
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const Vector2& a = pts[i];
        const Vector2& b = pts[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    // For the unit square (0,0), (1,0), (1,1), (0,1) the sum is 2, so sign is 1; at (0.5, 0.25)
    // the first edge then gives -0.25, negative as inside.
    const float sign = area >= 0 ? 1.f : -1.f;
    // Inside, the largest half-plane distance is exact; only outside points need the edges.
    float inside = -1e9f;
    for (int i = 0; i < n; ++i) {
        const Vector2& a = pts[i];
        const Vector2& b = pts[(i + 1) % n];
        float ex = b.x - a.x, ey = b.y - a.y;
        float len = Len(ex, ey);
        // A repeated vertex makes a zero-length edge, which would divide by zero below.
        if (len <= 0) continue;
        // The interior lies where the edge cross product has the sign of the area.
        inside = std::max(inside, -sign * (ex * (py - a.y) - ey * (px - a.x)) / len);
    }
    if (inside <= 0) return inside;
    float outside = 1e9f;
    for (int i = 0; i < n; ++i) {
        const Vector2& a = pts[i];
        const Vector2& b = pts[(i + 1) % n];
        outside = std::min(outside, SdSegment(px, py, a.x, a.y, b.x, b.y, 0));
    }
    return outside;
}

// Works for concave outlines too: the nearest edge gives the size, and an odd number of edges
// crossed by a ray towards larger x makes it negative.
float SdPolygon(float px, float py, const Vector2* pts, int n) {
    float best = 1e9f;
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const Vector2& a = pts[i];
        const Vector2& b = pts[j];
        best = std::min(best, SdSegment(px, py, a.x, a.y, b.x, b.y, 0));
        // The strict test on both ends counts a shared vertex once and skips horizontal edges, so
        // the division never sees equal y values.
        if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -best : best;
}

namespace {
// The band of rows canvases made on this thread keep; the default, one band of one, is all.
thread_local int t_bandIndex = 0;
thread_local int t_bandCount = 1;

// Neighbouring bands share an edge, so they cover every row once: height 10 in 3 bands gives 0, 3,
// 6, 10. The product is widened to avoid int overflow.
int BandEdge(int height, int index) {
    if (t_bandCount == 0) return 0;  // RowBand::None
    return static_cast<int>(static_cast<long long>(height) * std::clamp(index, 0, t_bandCount) / t_bandCount);
}
}  // namespace

RowBand::RowBand(int index, int count) : savedIndex_(t_bandIndex), savedCount_(t_bandCount) {
    // Throws before the thread's band changes, since the destructor won't run to restore it.
    if (count < 1 || index < 0 || index >= count)
        throw std::invalid_argument("art::RowBand: band " + std::to_string(index) + " of " + std::to_string(count) +
                                    " does not exist");
    t_bandIndex = index;
    t_bandCount = count;
}

RowBand::RowBand() : savedIndex_(t_bandIndex), savedCount_(t_bandCount) {
    t_bandIndex = 0;
    t_bandCount = 0;
}

// Nested bands must end in reverse order of creation, on the thread that made them.
RowBand::~RowBand() {
    t_bandIndex = savedIndex_;
    t_bandCount = savedCount_;
}

Canvas::Canvas(int width, int height, Color fill)
    : w_(width), h_(height), y0_(BandEdge(height, t_bandIndex)), y1_(BandEdge(height, t_bandIndex + 1)) {
    Color pre{fill.r * fill.a, fill.g * fill.a, fill.b * fill.a, fill.a};
    px_.assign(size_t(width) * size_t(y1_ - y0_), pre);
}

Color Canvas::At(int x, int y) const {
    // Only rows are checked; x must already lie within the width.
    if (y < y0_ || y >= y1_) return Color::transparent();
    const Color& p = px_[size_t(y - y0_) * w_ + x];
    if (p.a <= 0) return Color::transparent();
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

std::shared_ptr<Texture> Canvas::ToTexture(const std::string& name) const {
    if (y0_ != 0 || y1_ != h_) throw std::logic_error("Canvas::ToTexture: a band of rows is not a whole picture");
    auto tex = std::make_shared<Texture>(w_, h_, name);
    tex->pixels() = ToPixels();
    return tex;
}

std::vector<uint32_t> Canvas::ToPixels() const {
    std::vector<uint32_t> out(px_.size());
    ToPixels(out.data());
    return out;
}

// The caller's buffer needs room for the kept rows only, and the band's first row lands at out[0].
void Canvas::ToPixels(uint32_t* out) const {
    auto to8 = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    for (size_t i = 0; i < px_.size(); ++i) {
        const Color& p = px_[i];
        // Below half an 8-bit step alpha would round to 0, so the colour is cleared as well.
        if (p.a <= 0.5f / 255.f) {
            out[i] = 0;
            continue;
        }
        float inv = p.a >= 1 ? 1 : 1 / p.a;
        out[i] = to8(p.r * inv) | (to8(p.g * inv) << 8) | (to8(p.b * inv) << 16) | (to8(p.a) << 24);
    }
}

}  // namespace hs::art
