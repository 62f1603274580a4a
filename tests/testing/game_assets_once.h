// The game's pictures and sounds, registered once per test program (for suites that stand on
// hs_assets; the registry outlives the cases).
#pragma once

#include "assets/game_assets.h"

namespace hs::testing {

inline void RegisterGameAssetsOnce() {
    static const bool registered = (hs::assets::RegisterGameAssets(), true);
    (void)registered;
}

}  // namespace hs::testing
