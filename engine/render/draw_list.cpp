/*
 * Appends geometry to batches: AddQuad and AddTriangles get a batch from BatchFor, then add
 * vertices and indices offset by what it already holds. The clip is read from the top of a stack
 * at that moment, so PushClip alone creates no batch. Clear moves used batches to a spare pool
 * that BatchFor draws from.
 */
#include "engine/render/draw_list.h"

namespace hs {

void DrawList::Clear() {
    for (DrawBatch& b : batches_) {
        b.texture.reset();  // the list keeps no picture alive past its frame
        b.vertices.clear();
        b.indices.clear();
        spare_.push_back(std::move(b));
    }
    batches_.clear();
    lines_.clear();
}

DrawBatch& DrawList::BatchFor(const std::shared_ptr<Texture>& tex) {
    bool clip = !clipStack_.empty();
    if (!batches_.empty()) {
        DrawBatch& last = batches_.back();
        // Only the last batch may grow; joining an earlier one would put this geometry beneath
        // batches added since.
        if (last.texture == tex && last.hasClip == clip && (!clip || last.clip == clipStack_.back())) return last;
    }
    DrawBatch b;
    if (!spare_.empty()) {
        b = std::move(spare_.back());
        spare_.pop_back();
    }
    b.texture = tex;
    // A spare batch still carries its old clip fields, so both are overwritten even when no clip
    // is active.
    b.hasClip = clip;
    b.clip = clip ? clipStack_.back() : Rect{};
    batches_.push_back(std::move(b));
    return batches_.back();
}

void DrawList::AddQuad(const std::shared_ptr<Texture>& tex, const Vector2 c[4], Color color, Vector2 uv0, Vector2 uv1) {
    DrawBatch& b = BatchFor(tex);
    // Indices count from the batch's own first vertex: a second quad gets base 4 and indices 4, 5,
    // 6, 4, 6, 7.
    int base = static_cast<int>(b.vertices.size());
    b.vertices.push_back({c[0], color, {uv0.x, uv0.y}});
    b.vertices.push_back({c[1], color, {uv1.x, uv0.y}});
    b.vertices.push_back({c[2], color, {uv1.x, uv1.y}});
    b.vertices.push_back({c[3], color, {uv0.x, uv1.y}});
    for (int i : {0, 1, 2, 0, 2, 3}) b.indices.push_back(base + i);
}

void DrawList::AddTriangles(const std::shared_ptr<Texture>& tex, const std::vector<DrawVertex>& v,
                            const std::vector<int>& idx) {
    DrawBatch& b = BatchFor(tex);
    int base = static_cast<int>(b.vertices.size());
    b.vertices.insert(b.vertices.end(), v.begin(), v.end());
    for (int i : idx) b.indices.push_back(base + i);
}

// The new clip replaces the one below it rather than being intersected with it.
void DrawList::PushClip(Rect clip) { clipStack_.push_back(clip); }
void DrawList::PopClip() {
    if (!clipStack_.empty()) clipStack_.pop_back();
}

size_t DrawList::QuadCount() const {
    // Six indices count as one quad, whichever method added them; each batch's remainder is
    // dropped.
    size_t n = 0;
    for (auto& b : batches_) n += b.indices.size() / 6;
    return n;
}

DrawList& DrawList::Current() {
    static DrawList list;
    return list;
}

}  // namespace hs
