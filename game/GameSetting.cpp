#include "game/GameSetting.h"

#include <cmath>
#include <sstream>
#include <string>

#include "audio/AudioSystem.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pressable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/widgets.h"
#include "game/SettingPanel.h"
#include "persistence/Preferences.h"
#include "persistence/Settings.h"
#include "toolkit/EffectButton.h"
#include "toolkit/FitInParent.h"
#include "toolkit/UiBuild.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::audio;
using namespace hs::toolkit;

namespace hs::game {

namespace {
template <class T>
std::string TextForm(const T& v) {
    std::ostringstream os;
    os << v;
    return os.str();
}
}  // namespace

void GameSetting::OnStart() {
    Ref<GameSetting> self(this);
    if (设置)
        设置->ClickFun = [self] {
            if (self) self->窗口动画();
        };
    if (音乐)
        音乐->ClickFun = [self] {
            if (self) self->音乐静音();
        };
    if (音效)
        音效->ClickFun = [self] {
            if (self) self->音效静音();
        };
    if (!Show && Vertical) {
        const Rect r = Vertical->rect();
        Log::Info(TextForm(Vector2{r.width, r.height}));
        Log::Info(TextForm(Vertical->offset()));
        // Hidden one width to the right of its shown place (anchored X 0).
        Vertical->set_offset({r.width, Vertical->offset().y});
        if (auto* g = Vertical->sceneObject()->Get<UiGroup>()) g->alpha = 0;
    }
    if (震动)
        震动->ClickFun = [self] {
            if (self) self->震动开关();
        };
    if (减少动态)
        减少动态->ClickFun = [self] {
            if (self) self->减少动态开关();
        };
    if (关闭)
        关闭->onClick.Add([self] {
            if (self && self->Show) self->窗口动画();
        });
    if (遮罩) {
        遮罩->color.a = 0;
        遮罩->sceneObject()->SetActive(false);
    }
    {
        const PreferencesData& p = PreferencesData::Shared();
        if (震动) 震动->ChangeStatus(p.震动);
        if (减少动态) 减少动态->ChangeStatus(p.减少动态);
    }
    // The window shows the record, or the defaults without one (the service then says once that
    // nothing is kept).
    Settings::Require();
    const ::SettingData& s = Settings::Read();
    if (音乐) 音乐->ChangeStatus(s.音乐静音);
    if (音效) 音效->ChangeStatus(s.音效静音);

    auto bind = [&](Slider* slider, bool music) {
        if (!slider) return;
        slider->set_minValue(0);
        slider->set_maxValue(100);
        slider->set_integersOnly(true);
        slider->SetValueQuietly(static_cast<float>(music ? s.MusicVolume : s.SFXVolume));
        slider->Refresh();
        音量改变(music, slider->value());
        slider->onChange.Add([self, music](float v) {
            if (self) self->音量改变(music, v);
        });
        SliderRelease* release = slider->sceneObject()->Get<SliderRelease>();
        if (!release) release = slider->sceneObject()->Add<SliderRelease>();
        release->松开 = [self, music] {
            if (self) self->音量存档(music);
        };
    };
    bind(音乐音量.get(), true);
    bind(音效音量.get(), false);
}

void GameSetting::OnCreate() { live_.push_back(this); }

void GameSetting::OnLateFrame() {
    if (!遮罩 || !Vertical) return;
    UiGroup* g = Vertical->sceneObject()->Get<UiGroup>();
    const float a = (g ? g->alpha : (Show ? 1.0f : 0.0f)) * 遮罩透明度;
    // Shown while the window is (or fades out); it takes taps only while the window is open, so
    // the first tap after closing reaches the game.
    const bool on = Show || a > 0.001f;
    if (遮罩->sceneObject()->selfActive() != on) 遮罩->sceneObject()->SetActive(on);
    遮罩->color.a = on ? a : 0;
    遮罩->hitTarget = Show;
}

void GameSetting::震动开关() {
    PreferencesData& p = PreferencesData::Shared();
    p.数据改变存档([](PreferencesData& d) { d.震动 = !d.震动; });
}

void GameSetting::减少动态开关() {
    PreferencesData& p = PreferencesData::Shared();
    p.数据改变存档([](PreferencesData& d) { d.减少动态 = !d.减少动态; });
}

void GameSetting::OnDestroy() {
    Tweens::Kill(this);
    std::erase(live_, this);
}

GameSetting* GameSetting::打开的窗口() {
    for (GameSetting* s : live_)
        if (s->Show && s->sceneObject()->activeInTree()) return s;
    return nullptr;
}

void GameSetting::窗口动画() {
    if (!Vertical) return;
    if (!设置窗口动画) {
        UiGroup* group = Vertical->sceneObject()->Get<UiGroup>();
        设置窗口动画 = Tweens::NewSequence();
        设置窗口动画.Then(TweenOffsetX(Vertical.get(), 0, 0.35f));
        if (group) 设置窗口动画.With(TweenFade(group, 1, 0.35f));
        // It slides on real time: the game's time stands still while the window is open.
        设置窗口动画.AutoRelease(false).Owner(this).RealTime(true);
        设置窗口动画.Pause();
    }
    const bool wasShown = Show;
    Show = !Show;
    if (wasShown) {
        设置窗口动画.Backward();
    } else {
        设置窗口动画.Restart();
    }
}

// The audio system follows the record (it listens to the settings service): the channel is set
// from the record rather than toggled, so it cannot drift from it.
void GameSetting::音乐静音() {
    Settings::ChangeAndSave([](::SettingData& d) { d.音乐静音 = !d.音乐静音; });
}

void GameSetting::音效静音() {
    Settings::ChangeAndSave([](::SettingData& d) { d.音效静音 = !d.音效静音; });
}

void GameSetting::音量改变(bool music, float value) {
    if (AudioSystem* a = AudioSystem::Instance) {
        if (music) {
            a->SetMusicVolume(value / 100);
        } else {
            a->SetSFXVolume(value / 100);
        }
    }
    if (Text* t = (music ? 音乐音量text : 音效音量text).get())
        t->set_text(std::to_string(static_cast<int>(std::lround(value))));
}

void GameSetting::音量存档(bool music) {
    const ::SettingData* s = Settings::Require();
    Slider* slider = (music ? 音乐音量 : 音效音量).get();
    if (!s || !slider) return;
    const auto v = static_cast<int32_t>(std::lround(slider->value()));
    if ((music ? s->MusicVolume : s->SFXVolume) == v) return;
    Settings::ChangeAndSave([music, v](::SettingData& d) { (music ? d.MusicVolume : d.SFXVolume) = v; });
}

// ---- the window, built in code ----

namespace {

constexpr Color kInk{0.30f, 0.20f, 0.12f, 1};

/// A switch; `onMeansOff`: its active state shows the off picture (a mute: on means silent).
ChangeButton* Switch(const std::string& name, Transform* parent, Vector2 pos, bool onMeansOff = true) {
    UiRect* rt = UiBuild::Element(name, parent, {1, 1}, pos, {120, 64}, {1, 0.5f});
    // The switch's own image only takes the press; the two state pictures draw it.
    Image* hit = UiBuild::AddImage(rt, "", Color{1, 1, 1, 0}, true);
    rt->sceneObject()->Add<Button>()->tinting = Pressable::Tinting::None;
    auto* b = rt->sceneObject()->Add<ChangeButton>();
    b->Image = hs::Ref(hit);
    UiRect* soundOn = UiBuild::Stretch("未激活状态", rt);
    UiBuild::AddImage(soundOn, onMeansOff ? "Sprite/UI/toggle_on" : "Sprite/UI/toggle_off");
    UiRect* muted = UiBuild::Stretch("激活状态", rt);
    UiBuild::AddImage(muted, onMeansOff ? "Sprite/UI/toggle_off" : "Sprite/UI/toggle_on");
    b->未激活状态 = hs::Ref(soundOn->sceneObject());
    b->激活状态 = hs::Ref(muted->sceneObject());
    return b;
}

Slider* VolumeSlider(const std::string& name, Transform* parent, float y, float width, hs::Ref<Text>* valueText) {
    UiRect* rt = UiBuild::Element(name, parent, {0, 1}, {44, y}, {width, 30}, {0, 0.5f});
    UiBuild::AddImage(rt, "Sprite/UI/slider_bg", Color::white(), true);
    // Fill and handle areas are inset by half a handle so the knob stays on the track at 0 and 100.
    UiRect* fillArea = UiBuild::Stretch("Fill Area", rt);
    UiRect* fill = UiBuild::Stretch("Fill", fillArea);
    fill->set_maxAnchor({0.5f, 1});
    UiBuild::AddImage(fill, "Sprite/UI/slider_fill");
    UiRect* handleArea = UiBuild::Stretch("Handle Area", rt);
    handleArea->set_extraSize({-40, 0});
    UiRect* handle = UiBuild::Element("Handle", handleArea, {0, 0.5f}, {0, 0}, {48, 48});
    UiBuild::AddImage(handle, "Sprite/UI/slider_handle");
    auto* slider = rt->sceneObject()->Add<Slider>();
    slider->fillRect = Ref<UiRect>(fill);
    slider->handleRect = Ref<UiRect>(handle);
    UiRect* value = UiBuild::Element(name + "Value", parent, {1, 1}, {-40, y}, {80, 44}, {1, 0.5f});
    *valueText = hs::Ref(UiBuild::AddText(value, "100", 30, kInk, Alignment::MiddleRight));
    return slider;
}

Text* RowLabel(const std::string& s, Transform* parent, float y) {
    UiRect* rt = UiBuild::Element(s, parent, {0, 1}, {44, y}, {220, 56}, {0, 0.5f});
    return UiBuild::AddText(rt, s, 36, kInk, Alignment::MiddleLeft);
}

/// Puts the settings button and the window in their portrait or landscape places, following
/// the parent's shape (a resized window changes it).
class SettingPlacement : public Component {
public:
    UiRect* button = nullptr;
    UiRect* window = nullptr;
    GameSettingDesign design;
    void OnStart() override { OnLateFrame(); }
    void OnLateFrame() override {
        auto* parent = dynamic_cast<UiRect*>(transform());
        if (!parent || !button || !window || std::isnan(design.landscapeButtonPos.x)) return;
        const Rect r = parent->rect();
        const bool wide = r.width > r.height;
        // Only a change of place is written: each write lays out the whole window again.
        const Vector2 buttonAt = wide ? design.landscapeButtonPos : design.buttonPos;
        if (!(button->offset() == buttonAt)) button->set_offset(buttonAt);
        const Vector2 windowAt{window->offset().x, -(wide ? design.landscapeWindowTop : design.windowTop)};
        if (!(window->offset() == windowAt)) window->set_offset(windowAt);
    }
};

}  // namespace

GameSetting* BuildGameSettingWindow(Transform* parent, const GameSettingDesign& d) {
    UiRect* root = UiBuild::Stretch("GameSetting", parent);
    auto* setting = root->sceneObject()->Add<GameSetting>();

    // The dimmer over the rest of the screen while the window is open: it takes the taps meant
    // for what lies behind. The settings button stays above it and closes the window again.
    UiRect* dim = UiBuild::Stretch("遮罩", root);
    // Over the unsafe bands too: the window's root keeps to the safe area, the dimmer does not.
    dim->set_extraSize({8000, 8000});
    setting->遮罩 = hs::Ref(UiBuild::AddImage(dim, "", Color{0, 0, 0, 0}, true));

    setting->设置 = hs::Ref(
        UiBuild::EffectButton("设置", root, d.buttonAnchor, d.buttonPos, d.buttonSize, "", "Sprite/UI/settings"));

    const float height = d.返回大厅按钮 ? 720.0f : 600.0f;
    UiRect* window = UiBuild::Element("Vertical", root, {1, 1}, {0, -d.windowTop}, {d.windowWidth, height}, {1, 1});
    UiBuild::AddImage(window, "Sprite/UI/panel", Color::white(), true);
    window->sceneObject()->Add<UiGroup>();
    // Whole on a landscape screen too: shrunk to the room below its top.
    window->sceneObject()->Add<FitInParent>();
    setting->Vertical = hs::Ref(window);

    UiRect* title = UiBuild::Element("Title", window, {0.5f, 1}, {0, -60}, {d.windowWidth - 80, 60});
    UiBuild::AddText(title, "设置", 42, kInk)->fontStyle = FontStyle::Bold;

    const float sliderWidth = d.windowWidth - 44 - 40 - 96;
    RowLabel("音乐", window, -140);
    setting->音乐 = hs::Ref(Switch("音乐", window, {-44, -140}));
    setting->音乐音量 = hs::Ref(VolumeSlider("音乐音量", window, -212, sliderWidth, &setting->音乐音量text));
    RowLabel("音效", window, -298);
    setting->音效 = hs::Ref(Switch("音效", window, {-44, -298}));
    setting->音效音量 = hs::Ref(VolumeSlider("音效音量", window, -370, sliderWidth, &setting->音效音量text));
    RowLabel("震动", window, -456);
    setting->震动 = hs::Ref(Switch("震动", window, {-44, -456}, false));
    RowLabel("减少动态", window, -536);
    setting->减少动态 = hs::Ref(Switch("减少动态", window, {-44, -536}, false));

    // The close button in the window's top-right corner.
    UiRect* close = UiBuild::Element("关闭", window, {1, 1}, {-46, -46}, {72, 72});
    UiBuild::AddImage(close, "Sprite/UI/panel", Color{0.86f, 0.55f, 0.35f, 1}, true);
    close->sceneObject()->Add<Button>();
    UiBuild::AddText(UiBuild::Stretch("Text", close), "×", 54, Color::white())->fontStyle = FontStyle::Bold;
    setting->关闭 = hs::Ref(close->sceneObject()->Get<Button>());

    auto* placement = root->sceneObject()->Add<SettingPlacement>();
    placement->button = setting->设置->sceneObject()->Get<UiRect>();
    placement->window = window;
    placement->design = d;

    if (d.返回大厅按钮) {
        UI_Button* back = UiBuild::EffectButton("Button_返回大厅", window, {0.5f, 0}, {0, 76}, {300, 100}, "返回大厅");
        auto* panel = window->sceneObject()->Add<SettingPanel>();
        panel->Button_返回大厅 = hs::Ref(back);
    }
    return setting;
}

}  // namespace hs::game
