// Mesh effects of an interface element: Shadow draws one offset copy of the element's mesh in
// a flat colour underneath it, Outline four (one per diagonal). They sit on the same object as
// the Image or Text they affect and are applied by the draw pass (draw phase only).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hs {

struct UiMesh;

class Shadow : public Component {
public:
    /// Colour of the copies; its alpha is multiplied by the element's own when followAlpha.
    Color color{0, 0, 0, 0.5f};
    /// Offset of the copy in the element's local units (x right, y up).
    Vector2 offset{1, -1};
    bool followAlpha = true;

    bool WantsLifecycle() const override { return false; }
    /// Puts the effect's copies in front of every part of `mesh`, so they draw underneath.
    virtual void Apply(UiMesh& mesh) const;

protected:
    void Apply(UiMesh& mesh, const Vector2* offsets, int count) const;
};

class Outline : public Shadow {
public:
    void Apply(UiMesh& mesh) const override;
};

}  // namespace hs
