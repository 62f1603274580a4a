// The draw list: what one frame puts on screen, as textured, coloured triangles in screen
// pixels (origin top-left, y down), in back-to-front order. Canvases and the debug overlay
// append to it during the draw phase; a backend (SDL renderer, software surface) consumes it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace hs {

struct DrawVertex {
    Vector2 position;  ///< screen pixels, y down
    Color color;
    Vector2 uv;  ///< 0..1, v down (row 0 of the texture at v = 0)
};

struct DrawBatch {
    std::shared_ptr<Texture> texture;  ///< nullptr: untextured (solid colour)
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    bool hasClip = false;
    Rect clip;  ///< screen pixels, y down
};

class DrawList {
public:
    /// Empties the list; the batches' storage is kept for the next frame.
    void Clear();
    /// Quad from four corners in order top-left, top-right, bottom-right, bottom-left, with uv rect
    /// (u0, v0) top-left to (u1, v1) bottom-right.
    void AddQuad(const std::shared_ptr<Texture>& tex, const Vector2 corners[4], Color color, Vector2 uv0 = {0, 0},
                 Vector2 uv1 = {1, 1});
    /// Arbitrary triangles (indices into vertices).
    void AddTriangles(const std::shared_ptr<Texture>& tex, const std::vector<DrawVertex>& vertices,
                      const std::vector<int>& indices);
    /// Starts a new batch clipped to `clip` until PopClip.
    void PushClip(Rect clip);
    void PopClip();
    /// One-pixel lines (debug overlay).
    struct Line {
        Vector2 a, b;
        Color color;
    };
    void AddLine(Vector2 a, Vector2 b, Color c) { lines_.push_back({a, b, c}); }

    const std::vector<DrawBatch>& batches() const { return batches_; }
    const std::vector<Line>& lines() const { return lines_; }
    size_t QuadCount() const;

    /// The frame's list, filled in the draw phase and consumed by the backend.
    static DrawList& Current();
    /// Whether the frame being run will be shown or saved. When it will not (a headless run
    /// between the frames it saves), the draw phase still keeps layouts current, since pointer
    /// hits and game code read them, but adds nothing to Current(). True unless a backend says
    /// otherwise.
    static bool wanted() { return wanted_; }
    static void SetWanted(bool wanted) { wanted_ = wanted; }

private:
    friend struct FrameBlend;
    DrawBatch& BatchFor(const std::shared_ptr<Texture>& tex);
    std::vector<DrawBatch> batches_;
    std::vector<DrawBatch> spare_;  // emptied batches, their vectors' capacity kept
    std::vector<Line> lines_;
    std::vector<Rect> clipStack_;
    static inline bool wanted_ = true;
};

}  // namespace hs
