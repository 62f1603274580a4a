// The developer's demo scene ("--scene demo"): a small showcase of the engine modules, used to
// look at rendering, input, physics and sound by eye. Registered by SetupGame.
#pragma once

namespace hs::app {

inline constexpr const char* kDemoSceneName = "demo";

/// Registers the "demo" scene with the Scenes.
void RegisterDemoScene();

}  // namespace hs::app
