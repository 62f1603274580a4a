// The two roles of the layout system: elements that report sizes (LayoutSizes: images, texts,
// layout groups, LayoutItem) and controllers that set rectangles (LayoutDriver: layout
// groups, SizeFitter). The layout pass of the draw phase (Layouts) calls them.
#pragma once

namespace hs {

class LayoutSizes {
public:
    virtual ~LayoutSizes() = default;
    virtual void MeasureX() {}
    virtual void MeasureY() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    /// Among several elements on one object, the highest priority that sets a value wins.
    virtual int layoutPriority() const { return 0; }
    // A negative size means "no value": LayoutQuery then looks at the other elements.
};

class LayoutDriver {
public:
    virtual ~LayoutDriver() = default;
    virtual void ArrangeX() = 0;
    virtual void ArrangeY() = 0;
};

/// Controllers that size their own rectangle (run before the others on the same object).
class LayoutSelfDriver : public LayoutDriver {};

/// Elements that can opt out of their parent's layout.
class LayoutOptOut {
public:
    virtual ~LayoutOptOut() = default;
    virtual bool ignoreLayout() const = 0;
};

}  // namespace hs
