// StartScene: counts physics steps and calls 场景启动 once, in the 61st step (about 1.2 s after
// the scene starts), so the first frames of the program are quiet while the window settles.
#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace hs::shell {

class StartScene : public hs::Component {
public:
    void OnStep() override;

protected:
    /// The scene's start; nothing here. Runs once.
    virtual void 场景启动() {}
    /// Whether 场景启动 has run.
    bool 已启动() const { return !b; }
    /// Runs 场景启动 now if it has not run yet (a player who taps through).
    void 立即启动();

private:
    int32_t i = 0;
    bool b = true;
};

}  // namespace hs::shell
