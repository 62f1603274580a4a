// The game's generated assets: every picture is painted by code and every sound synthesised,
// registered with Resources under the paths the game loads them by ("Sprite/House/house_0",
// "Sprite/UI/button", "Audios/SFX/完美_1", ...). Nothing is made at registration: loading a
// picture gives its sprite and texture at once, and the pixels are painted when the texture is
// first drawn (or read), unless the caller named the picture to be painted ahead, on worker
// threads (the first scene's pictures, while the window opens). A picture never drawn, as in a
// headless run that saves no frame, is never painted. Main thread.
#pragma once

#include <string>
#include <vector>

namespace hs::assets {

/// Registers every picture and sound; calling again replaces them (they are painted anew). The
/// pictures in `paintAhead` start being painted at once, in that order and in bands of rows on
/// up to eight threads; drawing one before it is done waits for it, helping to paint it. Any
/// other picture is painted on the thread that first draws it. Throws std::invalid_argument
/// for a path that is not one of GameSpritePaths().
void RegisterGameAssets(const std::vector<std::string>& paintAhead = {});

/// The pictures loaded so far that were not named to be painted ahead, in the order they were
/// first loaded (since the last RegisterGameAssets). A start-up that names the first scene's
/// pictures well sees none while that scene plays.
std::vector<std::string> PicturesLoadedNotAhead();

/// The picture paths RegisterGameAssets provides, in a fixed order (tests, contact sheets).
const std::vector<std::string>& GameSpritePaths();

}  // namespace hs::assets
