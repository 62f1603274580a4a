// GameSetting: the sliding sound settings window. The 设置 button slides it in from the right
// (fading in) and back out; the music and effects toggles flip the settings record's mutes
// (saved at once) and the audio system's; a toggle that is on means muted. Two sliders set the
// music and effects volumes (0..100): the mixer follows while dragging, the record is saved
// when the slider is let go. Two more switches hold the player's preferences (PreferencesData):
// vibration, and reduced motion (no camera shake, no flash). A close button in the window's
// corner closes it too, and a dimmer lies over the screen behind it while it is open. BuildGameSettingWindow makes the button
// and the window in code, for the game scene and for any other canvas (the main menu). Main
// thread only.
#pragma once

#include <functional>
#include <limits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "engine/ui/pointer_router.h"

namespace hs {
class UiRect;
class Slider;
class Text;
class Transform;
class Image;
class Button;
}  // namespace hs
namespace hs::toolkit {
class UI_Button;
class ChangeButton;
}  // namespace hs::toolkit

namespace hs::game {

/// Sits beside a slider: reports the release of a press or drag on it.
class SliderRelease : public hs::Component, public hs::PointerUpHandler {
public:
    std::function<void()> 松开;
    void OnPointerUp(hs::PointerEvent&) override {
        if (松开) 松开();
    }
};

class GameSetting : public hs::Component {
public:
    hs::Ref<hs::toolkit::UI_Button> 设置;
    hs::Ref<hs::toolkit::ChangeButton> 音乐;
    hs::Ref<hs::toolkit::ChangeButton> 音效;
    /// The sliding window; its object carries the group alpha that fades it.
    hs::Ref<hs::UiRect> Vertical;
    /// Music and effects volume, 0..100 (SettingData's MusicVolume and SFXVolume); may be absent.
    hs::Ref<hs::Slider> 音乐音量;
    hs::Ref<hs::Slider> 音效音量;
    /// The numbers beside the sliders; may be absent.
    hs::Ref<hs::Text> 音乐音量text;
    hs::Ref<hs::Text> 音效音量text;
    /// The preference switches (on: vibration on, reduced motion on); may be absent.
    hs::Ref<hs::toolkit::ChangeButton> 震动;
    hs::Ref<hs::toolkit::ChangeButton> 减少动态;
    /// Closes the window; may be absent.
    hs::Ref<hs::Button> 关闭;
    /// The dimmer over what lies behind the window: it follows the window's fade and takes the
    /// taps meant for what lies behind; may be absent.
    hs::Ref<hs::Image> 遮罩;
    /// The dimmer's alpha while the window is fully shown.
    float 遮罩透明度 = 0.5f;
    bool Show = false;

    /// Opens the window when hidden, closes it when shown.
    void 窗口动画();

    /// A window of the loaded scenes that is shown (or sliding in), or null. While one is, the
    /// game holds (GamePause), and Esc or Back close it before they pause.
    static GameSetting* 打开的窗口();

    void OnCreate() override;
    void OnStart() override;
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    void 震动开关();
    void 减少动态开关();
    void 音乐静音();
    void 音效静音();
    void 音量改变(bool music, float value);
    void 音量存档(bool music);
    hs::Sequence 设置窗口动画;
    static inline std::vector<GameSetting*> live_;
};

/// Designer values of the settings button and window made by BuildGameSettingWindow, in the
/// parent's units (the game's canvases are laid out for 720 × 1280).
struct GameSettingDesign {
    /// The settings button: anchored at the parent's top-right corner by default.
    hs::Vector2 buttonAnchor{1, 1};
    hs::Vector2 buttonPos{-180, -70};
    hs::Vector2 buttonSize{92, 92};
    /// The window hangs from the parent's right edge, this far below its top.
    float windowTop = 140;
    /// On a parent wider than tall the button and the window take these places instead (room
    /// for the window is short there); unset (NaN x) keeps the ones above.
    hs::Vector2 landscapeButtonPos{std::numeric_limits<float>::quiet_NaN(), 0};
    float landscapeWindowTop = 140;
    float windowWidth = 460;
    /// Adds "返回大厅" at the bottom of the window, bound by a SettingPanel to
    /// GameSystem::返回大厅 (the game scene; the menu leaves it out).
    bool 返回大厅按钮 = false;
};

/// Builds under `parent` (a full-size interface element of an overlay canvas) the settings button
/// and the window with its toggles and sliders, and returns the GameSetting that drives them.
GameSetting* BuildGameSettingWindow(hs::Transform* parent, const GameSettingDesign& design = {});

}  // namespace hs::game
