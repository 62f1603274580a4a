// GameEffects: what the game scene shows and plays around the rules, so every tap gets an
// answer: dust where a house lands (more for a hard landing) and a short camera shake for a hard
// or far off-centre one, a burst and a flash on a perfect that grow with the combo, a cue (sound
// and text) when the combo is lost, the sound of the first house on the ground, and short
// vibration pulses (landing, perfect, game over) where the device has them. The camera shake and
// the flash keep to the player's reduced-motion preference, the pulses to the vibration switch
// (PreferencesData).
//
// None of it touches the rules: particles have no bodies, the shake moves the camera only
// between the frame's work and its drawing (it is taken off again before the next frame's
// input), and the sprays draw from the engine's fresh generators, never from the game's random
// sequence. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hs {
class Camera;
class Image;
class Text;
class Transform;
class Spray;
struct SprayDef;
}  // namespace hs

namespace hs::game {

class House;

class GameEffects : public hs::Component {
public:
    static inline GameEffects* Instance = nullptr;

    /// Where the dust is made: an element of the play field's world canvas, behind the houses
    /// (the bursts go beside the praise, under the house controller).
    hs::Ref<hs::Transform> 世界层;
    /// The camera that shakes.
    hs::Ref<hs::Camera> 相机;
    /// A full-screen picture on the overlay for the flash of a perfect (starts transparent).
    hs::Ref<hs::Image> 闪光;
    /// The combo-lost text on the overlay (starts transparent).
    hs::Ref<hs::Text> 中断文本;

    /// Relative speed (m/s) from which a landing counts as hard.
    float 重落速度 = 3.2f;
    /// Pile deviation (偏离系数) from which a landing counts as far off-centre.
    float 偏离阈值 = 0.45f;
    /// Camera shake of a hard or off-centre landing: world units and seconds.
    float 震动幅度 = 0.09f;
    float 震动时长 = 0.28f;

    /// A house's first contact: `speed` the contact's relative speed, `point` where it touched,
    /// `deviation` the first pile's 偏离系数 (negative when it landed on no house).
    void 房子落地(House* house, float speed, hs::Vector3 point, float deviation);
    /// A perfect stack at `posi` making a combo of `combo`; called just before the praise is made.
    void 完美(hs::Vector3 posi, int combo);
    /// A combo of `lost` (at least 1) ended, by waiting or by a drop off the centre.
    void 连击中断(int lost, bool byWaiting);
    /// The foundation reached the ground.
    void 地基落地();
    /// The end of the game.
    void 游戏结束();
    /// Shakes the camera by `amplitude` world units, dying away over `seconds` (nothing with
    /// reduced motion).
    void 震屏(float amplitude, float seconds);

    /// The shake's offset that this frame draws with (0 when still).
    hs::Vector2 震动偏移() const { return applied_; }
    /// Counts of what was shown, for tests and the gallery.
    int 尘土次数() const { return dust_; }
    int 爆发次数() const { return bursts_; }
    int 闪光次数() const { return flashes_; }
    int 中断次数() const { return comboLost_; }
    /// The particles the last dust or burst was made with.
    int 最近粒子数() const { return lastCount_; }

    /// Dust and burst settings (public for tests and the benchmark).
    static hs::SprayDef 尘土(bool hard, float width);
    static hs::SprayDef 爆发(int combo);

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    hs::Spray* MakeSpray(const char* name, hs::Vector3 world, const hs::SprayDef& def, hs::Transform* parent = nullptr);
    void ApplyShake();
    void RemoveShake();
    void Flash(float alpha);
    static bool 减少动态();
    static void 震动(float strength, float seconds);

    float shakeAmp_ = 0, shakeLeft_ = 0, shakeTotal_ = 0, shakeClock_ = 0;
    hs::Vector2 applied_{0, 0};
    hs::Ref<hs::Transform> shaken_;
    std::string hookKey_;
    int dust_ = 0, bursts_ = 0, flashes_ = 0, comboLost_ = 0, lastCount_ = 0;
};

/// The best height of the game's start shown across the play field: a line at that height with
/// its figure, fading in as the tower nears it. Once per game, when the tower's held height
/// passes it, a banner ("新纪录!") and a sound. A first game (no best height yet) shows neither.
class RecordMoment : public hs::Component {
public:
    /// The line: an element of the play field (its world y is set here).
    hs::Ref<hs::Transform> 线;
    /// Its figure ("最高 12.5M"); may be absent.
    hs::Ref<hs::Text> 线文本;
    /// The banner on the overlay, inactive until the moment; its second line shows the height.
    hs::Ref<hs::SceneObject> 横幅;
    hs::Ref<hs::Text> 横幅文本;
    /// World units below the line from which it starts to show, and over which it fades in.
    float 显现距离 = 3.5f;
    float 渐显距离 = 2.5f;
    /// Game seconds the banner stays.
    float 横幅时长 = 2.2f;
    /// Where the banner stands in its parent (anchor): between the hook and the tower top on a
    /// tall screen, beside the play field on a wide one (where the hanging house is right under
    /// the height counter).
    hs::Vector2 竖屏位置{0.5f, 0.6f};
    hs::Vector2 横屏位置{0.22f, 0.5f};
    /// The banner's scale there (room is short beside the field).
    float 横屏缩放 = 0.8f;

    /// The line's alpha now (0 hidden).
    float 线透明度() const { return lineAlpha_; }
    /// Whether the banner has shown in this game.
    bool 已庆祝() const { return celebrated_; }

    void OnStart() override;
    void OnFrame() override;

private:
    void SetLineAlpha(float a);
    void Celebrate(float height);
    float recordY_ = 0;  // world units
    float lineAlpha_ = -1;
    bool celebrated_ = false;
};

}  // namespace hs::game
