#include "game/DialogueController.h"

namespace hs::game {

void DialogueController::OnStart() {
    // Stays subscribed: the reaction is for every opening.
    监听_游戏开局.Add([this] {
        游戏开局();
        return true;
    });
}

}  // namespace hs::game
