// The two roles of the layout system: elements that report sizes (ILayoutElement: images, texts,
// layout groups, LayoutElement) and controllers that set rectangles (ILayoutController: layout
// groups, ContentSizeFitter). The layout pass of the draw phase (LayoutRebuilder) calls them.
#pragma once

namespace hs {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    /// Among several elements on one object, the highest priority that sets a value wins.
    virtual int layoutPriority() const { return 0; }
    // A negative size means "no value": LayoutUtility then looks at the other elements.
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

/// Controllers that size their own rectangle (run before the others on the same object).
class ILayoutSelfController : public ILayoutController {};

/// Elements that can opt out of their parent's layout.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

}  // namespace hs
