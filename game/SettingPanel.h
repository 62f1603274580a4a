// SettingPanel: wires the game scene's return-to-lobby button in the settings window to the
// game scene controller's 返回大厅.
#pragma once

#include "engine/core/component.h"

class Panel;
class BtnEffectManager;

class SettingPanel : public hs::Component {
public:
    /// The panel it belongs to; set in the scene, not read here.
    ::Panel* Panel = nullptr;
    BtnEffectManager* Button_返回大厅 = nullptr;

    void OnStart() override;
};
