// Floor: the ground. The first house on it becomes the foundation; any other house touching
// it ends the game.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hs::game {

class House;

class Floor : public hs::Component {
public:
    hs::Ref<House> 落地房子;
    void 落到地板上(House* house);
};

}  // namespace hs::game
