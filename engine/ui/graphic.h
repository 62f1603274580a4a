// Graphic and Image: the drawn interface elements. A Graphic fills a mesh in its rectangle's
// local space; the draw hook maps it to the screen through the canvas and tints it by
// colour × transition tint × UiGroup alpha. hitTarget makes it catch pointer events.
// Fields may be set from any phase on the main thread; meshes are built in the draw phase.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/texture.h"
#include "engine/ui/layout_roles.h"
#include "engine/ui/ui_rect.h"

namespace hs {

class Canvas;

/// One vertex in the element's local space (y up); uv as the draw list's (v down).
struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

struct UiMesh {
    struct Part {
        std::shared_ptr<Texture> texture;
        std::vector<UiVertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Part> parts;
    /// Empties the mesh; the parts' storage is kept for the next fill.
    void Clear();
    /// A quad over `r` (local, y up); uvBL/uvTR are the uv at its bottom-left/top-right corners.
    void AddQuad(const std::shared_ptr<Texture>& tex, Rect r, Vector2 uvBL, Vector2 uvTR, Color c);
    /// A convex fan around the first point.
    void AddFan(const std::shared_ptr<Texture>& tex, const std::vector<UiVertex>& points);
    Part& PartFor(const std::shared_ptr<Texture>& tex);

private:
    std::vector<Part> spare_;  // emptied parts, their vectors' capacity kept
};

class Graphic : public Component {
public:
    Graphic() = default;
    /// `framesOnlyForFades`: the class's OnFrame is Graphic's own, which has work only while a
    /// tint fades, so the frame pass may pass over the element the rest of the time. A class
    /// with an OnFrame of its own leaves it false.
    explicit Graphic(bool framesOnlyForFades);
    Color color = Color::white();
    /// Catches pointer events when true.
    bool hitTarget = true;

    UiRect* uiRect() const;
    /// The nearest enabled canvas at or above this element.
    Canvas* canvas() const;
    /// Colour multiplied in by selectable transitions (the button tint), white by default.
    Color tintColor() const { return tint_; }
    /// Fades the tint towards `target` over `duration` seconds (0: at once).
    void FadeTint(Color target, float duration, bool ignoreTimeScale = true);
    virtual void SizeToSprite() {}
    /// Fills `mesh` in local space; vertex colours are the element's colours times `multiplier`
    /// (transition tint and group alpha).
    virtual void Populate(UiMesh& mesh, Color multiplier) = 0;
    /// A local rectangle that holds everything Populate would fill, if this graphic knows one;
    /// the draw pass skips graphics whose bounds are off screen without building their mesh.
    virtual bool LocalBounds(Rect& /*out*/) const { return false; }
    /// Screen-space hit test refinement, in local space (after the rectangle test).
    virtual bool HitsAt(Vector2 /*local*/) const { return true; }
    /// Position of this graphic in the last draw (back to front), -1 when not drawn.
    int depth() const { return depth_; }

    void OnCreate() override;
    void OnFrame() override;

private:
    friend struct UiSystem;  // writes the draw position
    int depth_ = -1;
    Color tint_ = Color::white();
    Color tintFrom_ = Color::white();
    Color tintTo_ = Color::white();
    float tintTime_ = 0, tintDuration_ = 0;
    bool tintIgnoreTimeScale_ = true;
    bool framesOnlyForFades_ = false;
};

class Image : public Graphic, public LayoutSizes {
public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
    Image() : Graphic(true) {}
    /// Origins: horizontal Left 0 / Right 1; vertical Bottom 0 / Top 1; radial Bottom 0,
    /// Right 1, Top 2, Left 3.
    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;
    /// Pointer hits need at least this sprite alpha (0: the whole rectangle counts).
    float hitAlphaThreshold = 0;

    /// Sizes the rectangle to the sprite's pixel size.
    void SizeToSprite() override;
    void Populate(UiMesh& mesh, Color multiplier) override;
    bool HitsAt(Vector2 local) const override;

    float preferredWidth() const override;
    float preferredHeight() const override;
    float flexibleWidth() const override { return -1; }
    float flexibleHeight() const override { return -1; }
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }

    bool LocalBounds(Rect& out) const override {
        out = DrawingRect();
        return true;
    }

private:
    float PixelsPerUnit() const;
    Rect DrawingRect() const;
};

}  // namespace hs
