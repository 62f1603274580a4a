/*
 * Sets the button's click handler once at start; GameSystem::Instance is looked up at each click.
 */
#include "game/SettingPanel.h"

#include "game/GameSystem.h"
#include "toolkit/EffectButton.h"

namespace hs::game {

void SettingPanel::OnStart() {
    if (!Button_返回大厅) return;
    Button_返回大厅->ClickFun = [] {
        if (GameSystem::Instance) GameSystem::Instance->返回大厅();
    };
}

}  // namespace hs::game
