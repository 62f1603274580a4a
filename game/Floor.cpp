/*
 * Remembers the first house reported, so repeated contacts of that foundation do nothing, while a
 * different house asks GameSystem to end the game.
 */
#include "game/Floor.h"

#include "game/GameEffects.h"
#include "game/GameSystem.h"
#include "game/House.h"

namespace hs::game {

void Floor::落到地板上(House* house) {
    if (!落地房子) {
        落地房子 = hs::Ref(house);
        house->成为地基();
        if (GameEffects::Instance) GameEffects::Instance->地基落地();
    } else if (house != 落地房子.get()) {
        if (GameSystem::Instance) GameSystem::Instance->游戏结束("floor");
    }
}

}  // namespace hs::game
