// The game's generated assets: every picture is painted by code and every sound synthesised,
// then registered with Resources under the paths the game loads them by ("Sprite/House/house_0",
// "Sprite/UI/button", "Audios/SFX/完美_1", ...). Call once at start-up, before the first scene
// is built; calling again repaints and replaces them.
#pragma once

#include <string>
#include <vector>

namespace hs::assets {

void RegisterGameAssets();

/// The picture paths RegisterGameAssets provides, in a fixed order (tests, contact sheets).
const std::vector<std::string>& GameSpritePaths();

}  // namespace hs::assets
