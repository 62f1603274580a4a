// The game's scenes, registered by name: the start scene, the menu and the game.
#include "scenes/GameScene.h"
#include "scenes/MainScene.h"
#include "scenes/MapScene.h"
#include "scenes/StartScene.h"
#include "scenes/gallery/Gallery.h"

#include "engine/core/scene.h"

namespace hs::scenes {

void RegisterScenes() {
    hs::Scenes::Register(kStartSceneName, [](hs::Scene& s) { BuildStartScene(s); });
    hs::Scenes::Register(kMainSceneName, [](hs::Scene& s) { BuildMainScene(s); });
    hs::Scenes::Register(kGameSceneName, [](hs::Scene& s) { BuildGameScene(s); });
    hs::Scenes::Register(gallery::kGallerySceneName, [](hs::Scene& s) { gallery::BuildGallery(s); });
    hs::Scenes::Register(kMapSceneName, [](hs::Scene& s) { BuildMapScene(s); });
}

}  // namespace hs::scenes
