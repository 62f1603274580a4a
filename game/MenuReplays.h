// MenuReplays: the menu's two entries for games kept or shared: 每日挑战 plays the day's
// challenge (the same seed for everyone that UTC day, its own best for the day), 回放 shows the
// game that set the best height. Coming back to the menu also makes the next game an ordinary
// one again (GameTape::回到菜单).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hs::toolkit {
class UI_Button;
}

namespace hs::game {

class MenuReplays : public hs::Component {
public:
    static inline MenuReplays* Instance = nullptr;

    hs::Ref<hs::toolkit::UI_Button> 每日挑战按钮;
    hs::Ref<hs::toolkit::UI_Button> 回放按钮;

    /// "每日挑战", with the day's best once the day has one ("每日挑战 12.5m").
    static std::string 每日挑战文字(float dayBest);
    /// Plays the day's challenge.
    void 每日挑战();
    /// Shows the best game; with none kept, or one that cannot be read, says so in a toast.
    void 回放();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
};

}  // namespace hs::game
