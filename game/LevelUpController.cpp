/*
 * Spawns level-up effects as children of the controller's own object, which is how clearing finds
 * them again.
 */
#include "game/LevelUpController.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"

namespace hs::game {

void LevelUpController::LevelUp(int32_t /*curLevel*/) {
    if (!LevelUpTemplate) {
        hs::Log::Warning("LevelUpController: no level-up template", this);
        return;
    }
    hs::Spawn(*LevelUpTemplate, transform());
}

void LevelUpController::Clear() {
    // The pointers are collected first, so destroying a child cannot disturb the list being
    // walked.
    std::vector<hs::SceneObject*> children;
    for (auto& c : sceneObject()->children()) children.push_back(c.get());
    for (hs::SceneObject* c : children) hs::Destroy(c);
}

}  // namespace hs::game
