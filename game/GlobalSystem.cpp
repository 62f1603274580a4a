/*
 * Deactivates a given object when 打包环境 is 正式, ignoring null.
 */
#include "game/GlobalSystem.h"

#include "engine/core/scene_object.h"

namespace hs::game {

void GlobalSystem::正式环境隐藏(hs::SceneObject* self) {
    if (self && 打包环境 == 打包环境类型::正式) self->SetActive(false);
}

}  // namespace hs::game
