/*
 * Rebuilds each mesh part as one tinted, shifted copy per offset with the untouched original last,
 * so the original draws on top; the one-argument overloads only choose the offsets.
 */
#include "engine/ui/shadow.h"

#include <vector>

#include "engine/ui/graphic.h"

namespace hs {

void Shadow::Apply(UiMesh& mesh) const {
    const Vector2 one[1] = {offset};
    Apply(mesh, one, 1);
}

void Outline::Apply(UiMesh& mesh) const {
    const Vector2 d = offset;
    const Vector2 four[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    Shadow::Apply(mesh, four, 4);
}

void Shadow::Apply(UiMesh& mesh, const Vector2* offsets, int count) const {
    if (!isLive() || count <= 0) return;
    for (UiMesh::Part& part : mesh.parts) {
        const std::vector<UiVertex> verts = part.vertices;
        const std::vector<int> idx = part.indices;
        const int n = static_cast<int>(verts.size());
        part.vertices.clear();
        part.indices.clear();
        for (int k = 0; k <= count; ++k) {
            const bool original = k == count;
            for (UiVertex v : verts) {
                if (!original) {
                    v.position = {v.position.x + offsets[k].x, v.position.y + offsets[k].y};
                    Color c = color;
                    if (followAlpha) c.a *= v.color.a;
                    v.color = c;
                }
                part.vertices.push_back(v);
            }
            // Vertex blocks lie back to back, n per copy, so copy k shifts its indices by k * n.
            // With 4 vertices and one shadow, the original's index 2 becomes 6.
            for (int i : idx) part.indices.push_back(i + k * n);
        }
    }
}

}  // namespace hs
