// Draws a DrawList with an SDL_Renderer: textured triangle batches through SDL_RenderGeometry
// with their clip rects, then the one-pixel lines. Textures are uploaded on first use and again
// when their version changes; uploads of textures that no longer exist are released after each
// frame. For the platform backends and the off-screen renderer; SDL's types are only named here,
// so including this header does not bring SDL's headers along. Draw phase, main thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace hs {

class SdlDrawListRenderer {
public:
    explicit SdlDrawListRenderer(SDL_Renderer* renderer);
    ~SdlDrawListRenderer();
    SdlDrawListRenderer(const SdlDrawListRenderer&) = delete;
    SdlDrawListRenderer& operator=(const SdlDrawListRenderer&) = delete;

    /// Draws the list over what the render target holds (the caller clears and presents).
    /// Positions are pixels of the current render target, y down.
    void Render(const DrawList& list);
    /// Readies a window's target for the list to be drawn into the viewport (x, y, w, h pixels
    /// of the output): black bars around the viewport and `background` inside it. Where the
    /// list's first batch covers the viewport opaquely it overwrites every pixel there, so only
    /// the bars are painted; nothing is blended. Leaves the viewport set.
    void PrepareWindow(const DrawList& list, int x, int y, int w, int h, Color background);
    /// Whether the list's first batch is one opaque picture at full alpha over the whole
    /// width × height target (a background), so clearing the target first would be wasted.
    bool FirstBatchCoversOpaquely(const DrawList& list, int width, int height);
    /// Number of textures currently uploaded.
    size_t uploadedTextureCount() const { return uploads_.size(); }
    /// Total uploads so far (first uploads and re-uploads after a change).
    uint64_t uploadCount() const { return uploadCount_; }
    /// Resampled copies made of stretched pictures and kept.
    size_t resampledCopyCount() const;
    /// How many of the last frame's batches were shown from the picture of layers that stay put.
    size_t batchesFromPicture() const { return fromPicture_; }

private:
    struct Upload {
        std::weak_ptr<Texture> source;
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0, height = 0;
        bool filter = true;
        bool opaque = false;   // every pixel of the uploaded version has full alpha
        bool blending = true;  // the blend mode set on the SDL texture
    };
    struct RectCopy;
    /// Whole pixels from (x0, y0) up to (x1, y1); empty when x1 <= x0 or y1 <= y0.
    struct PixelBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        bool overlaps(const PixelBox& o) const {
            return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
        }
    };
    /// The layers under everything that moves, drawn once into a picture (see DrawBackdrop).
    struct Backdrop {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::vector<uint64_t> held;  ///< digests of the batches the picture holds, in drawing order
        /// Frames each batch's digest has been seen unchanged, for the last frame and this one.
        std::unordered_map<uint64_t, int> runs, lastRuns;
        std::vector<uint64_t> digests;  ///< this frame's batches
        std::vector<PixelBox> boxes;    ///< the pixels each of this frame's batches can touch
        std::vector<PixelBox> passed;   ///< scratch: boxes of the batches drawn after the picture
        std::vector<uint8_t> settled;   ///< scratch: the batches a new picture would hold
    };
    /// The pixels a batch can touch (empty when it draws nothing).
    static PixelBox BoxOf(const DrawBatch& b);
    /// Draws the batches whose `pick` entry equals `want` (all of them when `pick` is empty).
    void DrawBatches(const DrawList& list, const std::vector<uint8_t>& pick, uint8_t want);
    /// On a window prepared by PrepareWindow: copies the picture of the batches that have not
    /// changed for a few frames and that nothing drawn between them overlaps, making it when
    /// more of them stay put, and marks in `held_` the batches it stands for. False: no picture,
    /// draw every batch.
    bool DrawBackdrop(const DrawList& list);
    bool Copy(const Backdrop& bd);
    Upload* Prepare(const std::shared_ptr<Texture>& tex);
    bool DrawAsRects(const DrawBatch& batch, SDL_Texture* texture);
    /// Draws `n` rectangles copied from `from`: one geometry draw on a hardware renderer,
    /// rectangle copies (tinted only when the colour changes) in software.
    void DrawRun(SDL_Texture* from, const RectCopy* r, size_t n);
    /// Sets a texture's colour and alpha modulation unless it already has them.
    void Tint(SDL_Texture* t, Color c);
    /// A copy of part of `tex` resampled to w × h pixels, nullptr until it is made at the end of
    /// a frame (see MakeResampled). `x`, `y`: where it is drawn this time.
    SDL_Texture* Resampled(const Texture& tex, int sx, int sy, int sw, int sh, int w, int h, int x, int y);
    /// At the end of a frame: makes the copies that Resampled found resting in it, then lets go
    /// of the frame's pictures.
    void MakeResampled();
    void EvictDead();

    SDL_Renderer* renderer_;
    bool accelerated_ = false;
    bool targets_ = false;        // the renderer can draw into pictures
    bool windowCovered_ = false;  // PrepareWindow found the viewport covered by the first batch
    int windowW_ = 0, windowH_ = 0;
    Backdrop backdrop_;
    std::vector<uint8_t> held_;  // 1: the batch is in the picture DrawBackdrop copied this frame
    std::unordered_map<uint64_t, Upload> uploads_;
    std::unordered_map<SDL_Texture*, uint32_t> tints_;  // modulation last set, RGBA bytes
    struct Scratch;
    std::unique_ptr<Scratch> scratch_;  // vertex buffer reused between batches
    uint64_t uploadCount_ = 0;
    uint64_t frame_ = 0;
    size_t fromPicture_ = 0;
    struct ResampleKey {
        uint64_t texture, version;
        int sx, sy, sw, sh, w, h;
        bool operator<(const ResampleKey& o) const;
    };
    struct ResampledCopy {
        SDL_Texture* texture = nullptr;  // null: not made yet
        uint64_t lastFrame = 0;
        uint64_t places = 0, lastPlaces = 0;  // where it was drawn this frame and the one before
        bool seen = false;                    // drawn in some frame
        int running = 0;                      // frames running it has been drawn in, this one included
        const Texture* source = nullptr;      // this frame's picture (alive until the frame ends)
    };
    std::map<ResampleKey, ResampledCopy> resampled_;
};

}  // namespace hs
