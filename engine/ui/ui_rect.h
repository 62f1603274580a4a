// UiRect: the Transform of interface objects. A rectangle placed by anchors (fractions of
// the parent's rectangle), a pivot, an anchored position and a size delta; the inherited
// localPosition is kept in step with them, so world conversions work as for any Transform.
// Setting localPosition (or position) directly moves the anchored position accordingly.
// Any phase on the main thread; the layout pass (draw phase) writes the rectangles it drives.
#pragma once

#include "engine/core/transform.h"

namespace hs {

class UiRect : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    UiRect() = default;

    Vector2 minAnchor() const { return minAnchor_; }
    void set_minAnchor(Vector2 v);
    Vector2 maxAnchor() const { return maxAnchor_; }
    void set_maxAnchor(Vector2 v);
    /// Normalised point of the rectangle that the position refers to and that scale and
    /// rotation turn about.
    Vector2 pivot() const { return pivot_; }
    void set_pivot(Vector2 v);
    /// The pivot's offset from the anchor reference point, in parent units.
    Vector2 offset() const { return offset_; }
    void set_offset(Vector2 v);
    Vector3 offset3D() const;
    void set_offset3D(Vector3 v);
    /// The size minus the size of the anchor rectangle.
    Vector2 extraSize() const { return extraSize_; }
    void set_extraSize(Vector2 v);
    /// Lower-left corner relative to the lower-left anchor.
    Vector2 minEdge() const;
    void set_minEdge(Vector2 v);
    /// Upper-right corner relative to the upper-right anchor.
    Vector2 maxEdge() const;
    void set_maxEdge(Vector2 v);

    /// The rectangle in local space (relative to the pivot).
    Rect rect() const;
    /// The parent's rectangle in its local space (zero at the origin without a UiRect parent).
    Rect parentRect() const;
    /// Corners in local / world space: bottom-left, top-left, top-right, bottom-right.
    void LocalCorners(Vector3 out[4]) const;
    void WorldCorners(Vector3 out[4]) const;
    void SetSizeAlong(Axis axis, float size);
    /// Anchors to one parent edge, `inset` from it, with the given size along that axis.
    void PinToEdge(Edge edge, float inset, float size);

    /// Increments whenever the rectangle (size or placement) changes.
    uint64_t rectVersion() const { return rectVersion_; }
    UiRect* parentUiRect() const;

protected:
    void Touch() override;
    void CopyFrom(const Transform& t) override;

private:
    Vector2 AnchorReference(const Rect& parent) const;
    /// Writes localPosition from the anchored values, then re-places the children.
    void Apply();
    void ApplyChildren();

    Vector2 minAnchor_{0.5f, 0.5f};
    Vector2 maxAnchor_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 offset_{};
    Vector2 extraSize_{100, 100};
    bool applying_ = false;
    uint64_t rectVersion_ = 0;
    mutable uint64_t rectStamp_ = 0;  // the world stamp rect_ was computed at
    mutable Rect rect_{};
};

/// Screen/local conversions for interface rectangles (the cam is ignored for overlay canvases:
/// pass nullptr).
class Camera;
struct UiRectScreen {
    /// The point on the rectangle's plane under a screen point, in its local space; false when the
    /// ray misses the plane.
    static bool ScreenToLocal(const UiRect* rect, Vector2 screenPoint, const Camera* cam, Vector2& localPoint);
    static bool ScreenToWorld(const UiRect* rect, Vector2 screenPoint, const Camera* cam, Vector3& worldPoint);
    static bool ContainsScreenPoint(const UiRect* rect, Vector2 screenPoint, const Camera* cam = nullptr);
    static Vector2 WorldToScreen(const Camera* cam, Vector3 world);
};

}  // namespace hs
