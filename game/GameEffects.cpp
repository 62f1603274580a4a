/*
 * Answers game moments with sprays, tweens, sounds and vibration, and marks the starting record on
 * the play field. A shake passes through three steps: 震屏 sets its strength and time, OnFrame
 * counts the time down, and the two engine hooks add the offset to the camera and take it off
 * again. Tweens are owned by the object they change, so a repeated effect first kills the one
 * still running on it. RecordMoment polls the tower height each frame and borrows the shake from
 * GameEffects for its single celebration.
 */
#include "game/GameEffects.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioFile.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/fx/spray.h"
#include "engine/platform/vibration.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_tweens.h"
#include "game/GameSystem.h"
#include "game/House.h"
#include "game/HouseController.h"
#include "persistence/PlayersDataController.h"
#include "persistence/Preferences.h"
#include "toolkit/UiBuild.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::audio;
using namespace hs::toolkit;

namespace hs::game {

// ------------------------------------------------------------------------------ GameEffects

namespace {
// The player's preferences; the defaults in a scene that keeps no records (no save-slot
// controller), which then reads no file either.
const PreferencesData& Prefs() {
    static const PreferencesData defaults;
    // Chosen on each call, so the player's records are used as soon as a controller exists.
    return PlayersDataController::Instance ? PreferencesData::Shared() : defaults;
}
}  // namespace

void GameEffects::OnCreate() {
    Instance = this;
    // The shake is put on after the frame's work and taken off before the next frame's input,
    // so nothing that runs in a frame (the camera follow, taps, the bot) sees a shaken camera.
    hookKey_ = "game-effects-" + std::to_string(reinterpret_cast<uintptr_t>(this));
    // The key holds this object's address, which keeps the hooks of two instances apart. The hooks
    // test a Ref before they use the object.
    Ref<GameEffects> self(this);
    Engine::AddHook(Phase::LateFrame, hookKey_, [self] {
        if (self) self->ApplyShake();
    });
    Engine::AddHook(Phase::Input, hookKey_, [self] {
        if (self) self->RemoveShake();
    });
}

void GameEffects::OnStart() {
    // Read now, not at the first landing: the file is read once, before the game needs it.
    (void)Prefs();
}

void GameEffects::OnDestroy() {
    // Must come before the object goes, or the camera would stay displaced by the last offset.
    RemoveShake();
    Engine::RemoveHook(Phase::LateFrame, hookKey_);
    Engine::RemoveHook(Phase::Input, hookKey_);
    if (闪光) Tweens::Kill(闪光.get());
    if (中断文本) {
        // The fade is owned by the text and the scaling by its transform, so both owners need a
        // kill.
        Tweens::Kill(中断文本.get());
        Tweens::Kill(中断文本->transform());
    }
    if (Instance == this) Instance = nullptr;
}

void GameEffects::OnFrame() {
    if (shakeLeft_ <= 0) return;
    shakeLeft_ -= Time::delta;
    // The clock runs only during a shake and is not set back, so the next wobble continues from
    // the phase where this one stopped.
    shakeClock_ += Time::delta;
    if (shakeLeft_ <= 0) {
        shakeLeft_ = 0;
        shakeAmp_ = 0;
    }
}

bool GameEffects::减少动态() { return Prefs().减少动态; }

void GameEffects::震动(float strength, float seconds) {
    if (Prefs().震动) Vibration::Pulse(strength, seconds);
}

SprayDef GameEffects::尘土(bool hard, float width) {
    SprayDef d;
    // With a rate of 0 the burst supplies the particles, all at once.
    d.rate = 0;
    d.burst = hard ? 36 : 18;
    d.lifetime = {0.45f, hard ? 1.0f : 0.75f};
    d.speed = hard ? ValueRange{300, 900} : ValueRange{160, 480};
    d.angle = 90;
    d.spread = 170;
    d.gravity = {0, -700};
    d.damping = 2.6f;
    // The dust starts across 95% of the house's width: 480 gives 456.
    d.area = {width * 0.95f, 20};
    d.startSize = hard ? ValueRange{70, 120} : ValueRange{50, 90};
    d.endSize = hard ? ValueRange{140, 230} : ValueRange{110, 180};
    d.startColor = Color{0.97f, 0.91f, 0.80f, hard ? 0.9f : 0.8f};
    d.endColor = Color{0.90f, 0.84f, 0.74f, 0};
    d.colorCurve = Ease::OutQuad;
    d.sizeCurve = Ease::OutQuad;
    d.destroyWhenDone = true;
    return d;
}

SprayDef GameEffects::爆发(int combo) {
    // A combo below 1 counts as 1 and one above 6 as 6, so the burst runs from 27 particles to at
    // most 82.
    const int n = std::clamp(combo, 1, 6);
    SprayDef d;
    d.rate = 0;
    d.burst = 16 + 11 * n;
    d.lifetime = {0.55f, 0.8f + 0.1f * n};
    d.speed = {700.0f + 80 * n, 1300.0f + 260 * n};
    d.angle = 90;
    d.spread = 360;
    d.gravity = {0, -900};
    d.damping = 2.4f;
    d.area = {200, 60};
    d.startSize = {28.0f + 3 * n, 44.0f + 6 * n};
    d.endSize = {6, 12};
    // Gold at first; from a combo of 4 on, a warmer, pinker gold.
    d.startColor = n >= 4 ? Color{1.0f, 0.62f, 0.50f, 1} : Color{1.0f, 0.88f, 0.30f, 1};
    d.endColor = Color{1, 1, 0.85f, 0};
    d.colorCurve = Ease::InQuad;
    d.spin = {-180, 180};
    d.destroyWhenDone = true;
    return d;
}

Spray* GameEffects::MakeSpray(const char* name, Vector3 world, const SprayDef& def, Transform* parent) {
    // Without a given parent the world layer is used; with neither, no spray is made and the
    // callers carry on.
    if (!parent) parent = 世界层.get();
    if (!parent) return nullptr;
    UiRect* rt = UiBuild::Element(name, parent, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The element is created without size at an anchor of its parent, then put at the world point
    // with z 0. No caller keeps the spray; destroyWhenDone in both definitions ends it.
    rt->transform()->set_position({world.x, world.y, 0});
    auto* spray = rt->sceneObject()->Add<Spray>();
    spray->def = def;
    spray->sprite = Spray::Dot();
    spray->hitTarget = false;
    lastCount_ = def.burst;
    return spray;
}

void GameEffects::房子落地(House* house, float speed, Vector3 point, float deviation) {
    if (!house) return;
    const bool hard = speed >= 重落速度;
    // A landing on no house has a negative deviation and so never counts as off-centre.
    const bool offCentre = deviation >= 偏离阈值;
    float width = 480;
    if (auto* rt = dynamic_cast<UiRect*>(house->transform())) width = rt->rect().width;
    MakeSpray("Dust", point, 尘土(hard, width));
    ++dust_;
    // Either cause alone shakes by 0.09 units; both together, such as speed 3.5 with deviation
    // 0.5, give 0.09 * 1.4 = 0.126.
    if (hard || offCentre) 震屏(震动幅度 * (hard && offCentre ? 1.4f : 1.0f), 震动时长);
    震动(hard ? 0.55f : 0.3f, hard ? 0.05f : 0.03f);
}

void GameEffects::完美(Vector3 posi, int combo) {
    // Beside the praise and made before it, so the words stand over the burst.
    MakeSpray("PerfectBurst", posi, 爆发(combo),
              HouseController::Instance ? HouseController::Instance->transform() : nullptr);
    ++bursts_;
    const int n = std::clamp(combo, 1, 6);
    // The flash starts at alpha 0.16 for a combo of 1 and reaches 0.41 from 6 on.
    Flash(0.16f + 0.05f * (n - 1));
    震动(0.8f, 0.06f + 0.01f * n);
}

void GameEffects::连击中断(int lost, bool byWaiting) {
    if (lost <= 0) return;
    ++comboLost_;
    AudioFile::连击中断音效();
    // The count and the sound come first, so a scene without the text still gives the cue.
    if (!中断文本) return;
    Text* t = 中断文本.get();
    // An earlier message may still be shrinking or fading; left running, its tweens would fight
    // the values set below.
    Tweens::Kill(t);
    Tweens::Kill(t->transform());
    t->set_text(std::string(byWaiting ? "等太久了  " : "偏了  ") + "连击中断 X" + std::to_string(lost));
    t->color.a = 1;
    Transform* tf = t->transform();
    tf->set_localScale({1.25f, 1.25f, 1});
    Tweens::To([tf] { return tf->localScale(); }, [tf](Vector3 s) { tf->set_localScale(s); }, Vector3{1, 1, 1}, 0.25f)
        .Owner(tf);
    // The text stays full for 1 s and is gone after 1.5 s.
    TweenFade(t, 0, 0.5f).Delay(1.0f).Owner(t);
}

void GameEffects::地基落地() { AudioFile::地基落地音效(); }

void GameEffects::游戏结束() { 震动(1.0f, 0.4f); }

void GameEffects::震屏(float amplitude, float seconds) {
    if (减少动态() || seconds <= 0) return;
    // A stronger shake replaces a weaker one that is dying away; a weaker one leaves it.
    const float now = shakeTotal_ > 0 ? shakeAmp_ * (shakeLeft_ / shakeTotal_) : 0;
    // For example, 0.09 over 0.28 s has sunk to 0.0675 after 0.07 s and to 0.045 after 0.14 s. A
    // new shake of 0.05 is ignored at the first moment and takes over at the second. An equal one
    // starts the time again.
    if (amplitude < now) return;
    shakeAmp_ = amplitude;
    shakeLeft_ = shakeTotal_ = seconds;
}

void GameEffects::ApplyShake() {
    // Takes off any offset still applied, so offsets cannot add up.
    RemoveShake();
    if (shakeLeft_ <= 0 || !相机 || 减少动态()) return;
    // A quick wobble, dying away linearly; no generator, so nothing else's sequence moves.
    const float k = shakeAmp_ * (shakeLeft_ / shakeTotal_);
    const float t = shakeClock_;
    // The two axes run at different rates, and the vertical swing is 0.7 of the horizontal.
    const Vector2 o{k * std::sin(t * 71.0f), k * 0.7f * std::cos(t * 53.0f + 0.6f)};
    Transform* tf = 相机->transform();
    tf->set_position(tf->position() + Vector3{o.x, o.y, 0});
    applied_ = o;
    // Remembers the transform that was moved, so the offset comes off the same one even if 相机 is
    // changed in between.
    shaken_ = Ref<Transform>(tf);
}

void GameEffects::RemoveShake() {
    if (shaken_ && (applied_.x != 0 || applied_.y != 0)) {
        Transform* tf = shaken_.get();
        // Subtracting the offset, instead of restoring a saved position, keeps any other move made
        // since. Clearing both fields afterwards makes a second call harmless.
        tf->set_position(tf->position() - Vector3{applied_.x, applied_.y, 0});
    }
    applied_ = {0, 0};
    shaken_ = Ref<Transform>();
}

void GameEffects::Flash(float alpha) {
    if (!闪光 || 减少动态()) return;
    ++flashes_;
    // A flash that follows closely starts from its own alpha, without the older fade pulling it
    // down.
    Tweens::Kill(闪光.get());
    闪光->color.a = std::clamp(alpha, 0.0f, 0.5f);
    TweenFade(闪光.get(), 0, 0.35f).Owner(闪光.get());
}

// ----------------------------------------------------------------------------- RecordMoment

void RecordMoment::OnStart() {
    GameSystem* gs = GameSystem::Instance;
    const float best = gs ? gs->开局纪录() : 0;
    // Heights are shown at ten per world unit, so a best of 125 puts the line at y 12.5. It is set
    // only here and stays put when the record is beaten.
    recordY_ = best / 10.0f;
    if (线) 线->set_position({0, recordY_, 0});
    if (线文本) 线文本->set_text("最高  " + 常规格式(best) + "M");
    if (横幅) 横幅->SetActive(false);
    // lineAlpha_ begins at -1, so this 0 passes the equality test and really hides the line.
    SetLineAlpha(0);
}

void RecordMoment::SetLineAlpha(float a) {
    if (a == lineAlpha_) return;
    lineAlpha_ = a;
    if (!线) return;
    if (auto* g = 线->sceneObject()->Get<UiGroup>()) g->alpha = a;
    // At alpha 0 the object is switched off, not just drawn transparent.
    线->sceneObject()->SetActive(a > 0);
}

void RecordMoment::OnFrame() {
    GameSystem* gs = GameSystem::Instance;
    HouseController* hc = HouseController::Instance;
    if (!gs || !hc || recordY_ <= 0) return;
    const float top = hc->获取最高落地房子Y();
    const float below = recordY_ - top;  // world units still to climb
    // With the defaults the line is hidden at 3.5 units or more below it, half visible at 2.25 and
    // full from 1 on. Above the line the clamp holds it at 1.
    float a = std::clamp((显现距离 - below) / 渐显距离, 0.0f, 1.0f);
    if (celebrated_) a = std::min(a, 0.45f);  // passed: it stays, quieter
    SetLineAlpha(a);
    if (!celebrated_ && gs->新纪录() && gs->游戏Status == 游戏状态::进行中) Celebrate(gs->得分());
}

void RecordMoment::Celebrate(float height) {
    // Set before the checks below, so a scene without a banner does not replay the sound every
    // frame.
    celebrated_ = true;
    AudioFile::新纪录音效();
    if (GameEffects::Instance) GameEffects::Instance->震屏(0.05f, 0.2f);
    if (!横幅) return;
    if (横幅文本)
        横幅文本->set_text("超过 " + 常规格式(GameSystem::Instance ? GameSystem::Instance->开局纪录() : 0) +
                           "M  ·  现在 " + 常规格式(height) + "M");
    横幅->SetActive(true);
    float scale = 1;
    if (auto* rt = dynamic_cast<UiRect*>(横幅->transform())) {
        const auto* parent = dynamic_cast<UiRect*>(rt->parent());
        // A parent that is not a UiRect counts as tall and keeps the scale of 1.
        const bool wide = parent && parent->rect().width > parent->rect().height;
        const Vector2 at = wide ? 横屏位置 : 竖屏位置;
        rt->set_minAnchor(at);
        rt->set_maxAnchor(at);
        if (wide) scale = 横屏缩放;
    }
    Transform* tf = 横幅->transform();
    Tweens::Kill(tf);
    // The banner grows from 0.6 to 1 on a tall screen and from 0.48 to 0.8 on a wide one; OutBack
    // overshoots a little before settling.
    tf->set_localScale({0.6f * scale, 0.6f * scale, 1});
    Tweens::To([tf] { return tf->localScale(); }, [tf](Vector3 s) { tf->set_localScale(s); }, Vector3{scale, scale, 1},
               0.35f)
        .Curve(Ease::OutBack)
        .Owner(tf);
    UiGroup* g = 横幅->Get<UiGroup>();
    if (g) {
        Tweens::Kill(g);
        g->alpha = 1;
        Ref<SceneObject> banner(横幅);
        // It stays full for 2.2 s, fades for 0.4 s and is then switched off; the Ref covers a
        // banner destroyed meanwhile.
        TweenFade(g, 0, 0.4f).Delay(横幅时长).Owner(g).OnDone([banner] {
            if (banner) banner->SetActive(false);
        });
    }
}

}  // namespace hs::game
