// Raster: the small drawing kit the generated art is painted with. Shapes are signed distance
// functions in pixel units (negative inside), so every edge is anti-aliased the same way and a
// soft shadow is the same shape with a wider ramp. Pixels are kept premultiplied in floats while
// painting and converted once into an RGBA Texture. Every pixel is painted from its own position
// alone, so a picture can be painted in bands of rows on several threads (RowBand) and the bands
// put together give exactly the whole picture. A canvas belongs to one thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace hs::art {

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< pixel bounds, x1/y1 exclusive; y grows downwards
    static Box Around(float cx, float cy, float rx, float ry, float margin = 2) {
        return {int(std::floor(cx - rx - margin)), int(std::floor(cy - ry - margin)), int(std::ceil(cx + rx + margin)),
                int(std::ceil(cy + ry + margin))};
    }
    static Box Of(float x, float y, float w, float h, float margin = 2) {
        return {int(std::floor(x - margin)), int(std::floor(y - margin)), int(std::ceil(x + w + margin)),
                int(std::ceil(y + h + margin))};
    }
};

// ---- distance functions (pixels; negative inside) ------------------------------------------

/// Plain Euclidean length: std::hypot's overflow care costs several times more and every pixel
/// of every shape pays it.
inline float Len(float x, float y) { return std::sqrt(x * x + y * y); }

inline float SdCircle(float px, float py, float cx, float cy, float r) { return Len(px - cx, py - cy) - r; }

/// Rounded rectangle with top-left corner (x, y), size (w, h) and corner radius r.
inline float SdRoundRect(float px, float py, float x, float y, float w, float h, float r) {
    float hx = w * 0.5f, hy = h * 0.5f;
    r = std::min({r, hx, hy});
    float qx = std::abs(px - (x + hx)) - (hx - r);
    float qy = std::abs(py - (y + hy)) - (hy - r);
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return Len(ox, oy) + std::min(std::max(qx, qy), 0.f) - r;
}

/// Distance to the segment a-b minus r: a capsule (a line of width 2r with round caps).
inline float SdSegment(float px, float py, float ax, float ay, float bx, float by, float r) {
    float pax = px - ax, pay = py - ay, bax = bx - ax, bay = by - ay;
    float l2 = bax * bax + bay * bay;
    float h = l2 > 0 ? std::clamp((pax * bax + pay * bay) / l2, 0.f, 1.f) : 0.f;
    return Len(pax - bax * h, pay - bay * h) - r;
}

/// Convex polygon with vertices in either winding; exact inside, exact enough outside for AA.
float SdConvex(float px, float py, const Vector2* pts, int n);

/// Any simple polygon (concave ones too, e.g. a star): exact distance, sign by crossings.
float SdPolygon(float px, float py, const Vector2* pts, int n);

/// Smooth union: blends two shapes with a fillet of about k pixels (clouds, blobs).
inline float SmoothMin(float a, float b, float k) {
    float h = std::clamp(0.5f + (0.5f / k) * (b - a), 0.f, 1.f);
    return b + (a - b) * h - k * h * (1 - h);
}

// ---- colours and noise ---------------------------------------------------------------------

inline Color Hex(uint32_t rgb, float a = 1) {
    Color c = Color::FromHex(rgb);
    c.a = a;
    return c;
}
inline Color Mix(Color a, Color b, float t) { return a + (b - a) * t; }
inline Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }  // k < 1 darker
inline Color Tint(Color c, float t) { return Mix(c, Color{1, 1, 1, c.a}, t); }     // towards white
inline Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
inline float Smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}
/// Deterministic hash noise in 0..1 for integer lattice points.
inline float Hash(int x, int y, int seed = 0) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF);
}
/// Smooth value noise in 0..1 (period-free, cell size 1). Inline: the backdrops call it for
/// every pixel.
inline float ValueNoise(float x, float y, int seed = 0) {
    float fx0 = std::floor(x), fy0 = std::floor(y);
    int xi = int(fx0), yi = int(fy0);
    float fx = x - fx0, fy = y - fy0;
    float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
    float a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed);
    float c = Hash(xi, yi + 1, seed), d = Hash(xi + 1, yi + 1, seed);
    float top = a + (b - a) * ux, bottom = c + (d - c) * ux;
    return top + (bottom - top) * uy;
}
/// x wrapped into [0, period): std::fmod's exactness is not needed for patterns.
inline float Wrap(float x, float period) { return x - period * std::floor(x / period); }

// ---- cached shapes -------------------------------------------------------------------------

/// A shape's distance sampled once at the pixel centres of a box, for shapes that are costly to
/// evaluate and painted several times (shadow, fill, outline). Outside the box it reads as far
/// outside the shape, so the box must hold the whole shape plus any blur around it. Rows are
/// sampled when first read, so a band of a picture pays only for the rows it reaches; `dist`
/// is copied into the field, and what it refers to must outlive it (a lambda over the painter's
/// locals does).
template <class Dist>
class Field {
public:
    template <class D>
    Field(Box box, D&& dist)
        : box_(box), w_(std::max(box.x1 - box.x0, 0)), h_(std::max(box.y1 - box.y0, 0)), dist_(std::forward<D>(dist)) {}
    float operator()(float px, float py) const {
        int x = int(std::floor(px)) - box_.x0, y = int(std::floor(py)) - box_.y0;
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return 1e4f;
        if (sampled_.empty() || !sampled_[size_t(y)]) SampleRow(y);
        return d_[size_t(y) * w_ + x];
    }
    const Box& box() const { return box_; }

private:
    void SampleRow(int y) const {
        if (d_.empty()) {
            d_.resize(size_t(w_) * h_);
            sampled_.assign(size_t(h_), 0);
        }
        float* row = d_.data() + size_t(y) * w_;
        for (int x = 0; x < w_; ++x) row[x] = dist_(box_.x0 + x + 0.5f, box_.y0 + y + 0.5f);
        sampled_[size_t(y)] = 1;
    }
    Box box_;
    int w_, h_;
    Dist dist_;
    mutable std::vector<float> d_;
    mutable std::vector<uint8_t> sampled_;
};
template <class D>
Field(Box, D&&) -> Field<std::decay_t<D>>;

/// While alive, every Canvas made on this thread keeps and paints only band `index` of `count`
/// equal bands of its rows (rows height × index / count up to height × (index + 1) / count).
/// Painting a picture once per band, on any threads, and putting the bands' rows together gives
/// the picture painted whole, pixel for pixel.
class RowBand {
public:
    RowBand(int index, int count);
    ~RowBand();
    RowBand(const RowBand&) = delete;
    RowBand& operator=(const RowBand&) = delete;

    /// No rows at all: a painter run under it costs next to nothing and only tells the size of
    /// its picture.
    static RowBand None() { return RowBand(); }

private:
    RowBand();
    int savedIndex_, savedCount_;
};

// ---- canvas --------------------------------------------------------------------------------

class Canvas {
public:
    /// Keeps all rows, or only those of the thread's RowBand.
    Canvas(int width, int height, Color fill = Color::transparent());
    int width() const { return w_; }
    int height() const { return h_; }
    /// The rows this canvas keeps: [rowBegin(), rowEnd()).
    int rowBegin() const { return y0_; }
    int rowEnd() const { return y1_; }

    /// Paints `paint` (a Color or a callable (x, y) -> Color) where `dist(x, y)` < 0, with a one
    /// pixel anti-aliased edge. `opacity` scales the whole shape.
    template <class Dist, class Paint>
    void Fill(Box box, Dist&& dist, Paint&& paint, float opacity = 1) {
        Each(box, [&](int x, int y, float px, float py) {
            float cov = std::clamp(0.5f - dist(px, py), 0.f, 1.f);
            if (cov > 0) Blend(x, y, PaintAt(paint, px, py), cov * opacity);
        });
    }

    /// A band of `width` pixels centred on the shape's edge.
    template <class Dist, class Paint>
    void Stroke(Box box, Dist&& dist, float width, Paint&& paint, float opacity = 1) {
        Fill(
            box, [&](float px, float py) { return std::abs(dist(px, py)) - width * 0.5f; }, paint, opacity);
    }

    /// The shape blurred over about `blur` pixels each side of its edge, moved by (dx, dy):
    /// drop shadows and glows.
    template <class Dist>
    void Shadow(Box box, Dist&& dist, float blur, Color color, float dx = 0, float dy = 0) {
        int m = int(std::ceil(blur)) + 1;
        box = {box.x0 + int(std::floor(dx)) - m, box.y0 + int(std::floor(dy)) - m, box.x1 + int(std::ceil(dx)) + m,
               box.y1 + int(std::ceil(dy)) + m};
        Each(box, [&](int x, int y, float px, float py) {
            float cov = 1 - Smoothstep(-blur, blur, dist(px - dx, py - dy));
            if (cov > 0) Blend(x, y, color, cov);
        });
    }

    /// Removes coverage where the shape is (holes through everything painted so far).
    template <class Dist>
    void Erase(Box box, Dist&& dist) {
        Each(box, [&](int x, int y, float px, float py) {
            float cov = std::clamp(0.5f - dist(px, py), 0.f, 1.f);
            if (cov > 0) {
                Color& d = px_[size_t(y - y0_) * w_ + x];
                d = d * (1 - cov);
            }
        });
    }

    /// Paints every pixel with `paint` (x, y) -> Color over what is there.
    template <class Paint>
    void FillAll(Paint&& paint) {
        Each({0, 0, w_, h_}, [&](int x, int y, float px, float py) { Blend(x, y, PaintAt(paint, px, py), 1); });
    }

    /// Alpha-over blend of a straight colour with the given coverage (rows outside the kept
    /// band are ignored).
    void Blend(int x, int y, Color c, float coverage) {
        if (y < y0_ || y >= y1_) return;
        float a = c.a * coverage;
        Color& d = px_[size_t(y - y0_) * w_ + x];
        float k = 1 - a;
        d.r = c.r * a + d.r * k;
        d.g = c.g * a + d.g * k;
        d.b = c.b * a + d.b * k;
        d.a = a + d.a * k;
    }

    /// Straight (not premultiplied) colour of a pixel, for checks (transparent outside the band).
    Color At(int x, int y) const;
    /// The kept rows as texture pixels (0xAABBGGRR, straight alpha, rows from the top).
    std::vector<uint32_t> ToPixels() const;
    /// The same into `out`, which holds width() × (rowEnd() − rowBegin()) pixels.
    void ToPixels(uint32_t* out) const;
    /// Copies the picture into a new texture. Main thread: texture ids are not atomic.
    std::shared_ptr<Texture> ToTexture(const std::string& name) const;

private:
    template <class P>
    static Color PaintAt(const P& p, float x, float y) {
        if constexpr (std::is_convertible_v<const P&, Color>) return p;
        else return p(x, y);
    }
    template <class F>
    void Each(Box b, F&& f) {
        b.x0 = std::max(b.x0, 0);
        b.y0 = std::max(b.y0, y0_);
        b.x1 = std::min(b.x1, w_);
        b.y1 = std::min(b.y1, y1_);
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x) f(x, y, x + 0.5f, y + 0.5f);
    }

    int w_, h_;
    int y0_, y1_;            // the rows kept
    std::vector<Color> px_;  // premultiplied, rows y0_ to y1_
};

/// A vertical two-stop gradient from y0 (colour a) to y1 (colour b), clamped outside.
struct VGradient {
    float y0, y1;
    Color a, b;
    Color operator()(float, float y) const { return Mix(a, b, std::clamp((y - y0) / (y1 - y0), 0.f, 1.f)); }
};

}  // namespace hs::art
