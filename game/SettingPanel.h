// SettingPanel: wires the game scene's return-to-lobby button in the settings window to the
// game scene controller's 返回大厅.
#pragma once

#include "engine/core/component.h"

namespace hs::toolkit {
class Panel;
class BtnEffectManager;
}  // namespace hs::toolkit

namespace hs::game {

class SettingPanel : public hs::Component {
public:
    /// The panel it belongs to; set in the scene, not read here.
    hs::Ref<hs::toolkit::Panel> Panel;
    hs::Ref<hs::toolkit::BtnEffectManager> Button_返回大厅;

    void OnStart() override;
};

}  // namespace hs::game
