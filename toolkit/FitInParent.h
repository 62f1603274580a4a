// FitInParent: shrinks an element (never grows it) so that its rectangle, placed where its
// anchors and offset put it, stays inside its parent's rectangle with a margin; a tall window
// on a landscape screen then stays whole. Scaling is about the pivot. Checked once per frame,
// after the frame's changes.
#pragma once

#include "engine/core/component.h"

namespace hs::toolkit {

class FitInParent : public hs::Component {
public:
    /// Parent units kept free at the parent's edges.
    float margin = 16;
    void OnLateFrame() override;
    void OnStart() override { OnLateFrame(); }
};

}  // namespace hs::toolkit
