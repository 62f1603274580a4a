// First version of the game entry: only the developer's demo scene exists.
#include "app/game_entry.h"

#include "app/demo_scene.h"

namespace hs::app {

void SetupGame(const AppOptions& /*options*/) { RegisterDemoScene(); }

std::string DefaultScene() { return kDemoSceneName; }

int FinishGame(const AppOptions& /*options*/) { return 0; }

}  // namespace hs::app
