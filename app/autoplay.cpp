#include "app/autoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/layout.h"
#include "engine/ui/pressable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/Crane.h"
#include "game/GameHud.h"
#include "game/GamePause.h"
#include "game/GameSystem.h"
#include "game/House.h"
#include "game/HouseController.h"
#include "game/LevelProgress.h"
#include "game/LevelRun.h"
#include "game/MainScene.h"
#include "game/SelectGameLevel.h"
#include "game/Wind.h"
#include "persistence/SaveFailures.h"
#include "shell/BasicConfig.h"
#include "shell/LoadPlane.h"
#include "shell/LoginCanvas.h"
#include "toolkit/EffectButton.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::shell;
using namespace hs::game;

namespace hs::app {

namespace {
constexpr float kTapLatencyFrames = 2;
double WallNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
// While the loading screen covers the scene, taps go to it and nothing behind it is shown.
bool LoadingScreenUp() { return LoadPlane::Instance && LoadPlane::Instance->正在加载(); }
std::string Fixed(double v, int decimals) {
    if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0;  // no "-0.000"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}
}  // namespace

std::string AutoplayReport::SummaryLine() const {
    std::ostringstream s;
    s << "summary houses=" << houses << " perfects=" << perfects << " best_combo=" << bestCombo
      << " height_m=" << 常规格式(heightM) << " ended=" << (ended.empty() ? "running" : ended) << " frames=" << frames
      << " sim_s=" << Fixed(simSeconds, 2) << " wall_s=" << Fixed(wallSeconds, 2) << " level=" << level
      << " cleared=" << (cleared ? 1 : 0) << " stars=" << stars << " failed_saves=" << failedSaves;
    return s.str();
}

AutoplayReport AutoplayBot::ReportSoFar(const std::string& reason) const {
    AutoplayReport r = report_;
    if (finished_) return r;
    if (r.ended.empty()) r.ended = reason;
    r.frames = Time::frame - frameStart_;
    r.simSeconds = Time::now - timeStart_;
    r.wallSeconds = WallNow() - wallStart_;
    r.failedSaves = SaveFailures::Count();
    return r;
}

std::ostream& AutoplayBot::Out() const { return out ? *out : std::cout; }

void AutoplayBot::OnCreate() {
    // Taps go in at the start of a frame, where a backend puts real input, so every component
    // sees them in the same frame the way it sees a player's finger.
    Ref<AutoplayBot> self(this);
    Engine::AddHook(Phase::Input, "autoplay", [self] {
        if (self) self->InjectPending();
    });
}

void AutoplayBot::OnStart() {
    // Options are set after the component is added, so seed here.
    rng_.seed(options.seed);
    // The timing error has a generator of its own: the aiming draws stay those of the seed.
    timingRng_.seed(options.seed ^ 0x9E3779B9u);
    wallStart_ = WallNow();
    frameStart_ = Time::frame;
    timeStart_ = Time::now;
    lastLandingAt_ = Time::now;
}

void AutoplayBot::OnFrame() {
    // A watched game's pauses, also after its summary: the game goes on.
    if (options.watchOnly && GamePause::Instance && GamePause::Instance->paused() != sawPause_) {
        sawPause_ = GamePause::Instance->paused();
        Out() << (sawPause_ ? "pause" : "resume") << " t=" << Fixed(Time::now - timeStart_, 2) << std::endl;
    }
    if (finished_) return;
    Observe();
    if (finished_) return;
    if (ending_) {
        if (Time::now >= endAt_) {
            finished_ = true;
            report_.frames = Time::frame - frameStart_;
            report_.simSeconds = Time::now - timeStart_;
            report_.wallSeconds = WallNow() - wallStart_;
            report_.failedSaves = SaveFailures::Count();
            Out() << report_.SummaryLine() << std::endl;
            if (onFinished) onFinished(report_);
        }
        return;
    }
    if (!options.watchOnly) Aim();
}

void AutoplayBot::Observe() {
    GameSystem* gs = GameSystem::Instance;
    HouseController* hc = HouseController::Instance;
    if (!gs || !hc) return;
    if (options.watchOnly && !announced_ && Crane::Instance && !LoadingScreenUp()) {
        // Said once the loading screen has gone and taps reach the game, with what a script
        // timing its own taps needs: one sweep of the crane takes this long, and the hook is over
        // the middle every sweep after the first tap.
        announced_ = true;
        Out() << "game start sweep_s=" << Fixed(Crane::Instance->单次动画时长, 2) << std::endl;
    }
    // Landings, in order.
    while (seenHouses_ < hc->Houses.size()) {
        House* h = hc->Houses[seenHouses_].get();
        ++seenHouses_;
        lastLandingAt_ = Time::now;
        if (!h) continue;
        report_.houses = static_cast<int>(seenHouses_);
        Vector3 p = h->transform()->position();
        float offset = 0;
        if (h->上级房子) offset = p.x - h->上级房子->transform()->position().x;
        Out() << "landing n=" << seenHouses_ << " t=" << Fixed(Time::now - timeStart_, 2)
              << " house=" << h->sceneObject()->name() << " x=" << Fixed(p.x, 3) << " y=" << Fixed(p.y, 3)
              << " offset=" << Fixed(offset, 3) << " height_m=" << 常规格式(gs->当前高度()) << std::endl;
    }
    // Perfects show as steps of the combo counter.
    const int combo = hc->完美次数;
    if (combo > lastCombo_) {
        report_.perfects += combo - lastCombo_;
        Out() << "perfect combo=" << combo << " t=" << Fixed(Time::now - timeStart_, 2)
              << " text=" << HouseController::夸奖文本(combo) << std::endl;
    }
    lastCombo_ = combo;
    if (combo > report_.bestCombo) report_.bestCombo = combo;
    // The score of the run: the height the tower held, which stops with the game, so neither a
    // collapse, a house that slid off nor a house that lands after the end changes it.
    report_.heightM = gs->得分();
    if (LevelRun* run = LevelRun::Instance) {
        report_.level = run->关卡;
        report_.stars = run->星级();
        report_.cleared = run->已过关();
    }

    if (ending_) return;
    if (gs->游戏Status == 游戏状态::游戏结束) {
        Finish(gs->结束原因.empty() ? "game_over" : gs->结束原因);
    } else if (options.maxHouses > 0 && report_.houses >= options.maxHouses) {
        Finish("max_houses");
    } else if (!options.watchOnly && Time::now - lastLandingAt_ > options.stallSeconds) {
        Finish("stalled");
    }
}

void AutoplayBot::Finish(const std::string& reason) {
    report_.ended = reason;
    ending_ = true;
    endAt_ = Time::now + options.settleSeconds;
}

void AutoplayBot::OnDestroy() { Engine::RemoveHook(Phase::Input, "autoplay"); }

void AutoplayBot::InjectPending() {
    const Vector2 p{Screen::width * 0.5f, Screen::height * 0.4f};
    if (pending_ == Pending::Press) {
        if (options.computerMode) {
            Input::InjectMousePosition(p);
            Input::InjectMouseButton(0, true);
        } else {
            Input::InjectTouchBegan(0, p);
        }
        pending_ = Pending::Lift;
    } else if (pending_ == Pending::Lift) {
        if (options.computerMode) Input::InjectMouseButton(0, false);
        else Input::InjectTouchEnded(0, p);
        pending_ = Pending::None;
    }
}

void AutoplayBot::Tap() { pending_ = Pending::Press; }

void AutoplayBot::Aim() {
    GameSystem* gs = GameSystem::Instance;
    Crane* crane = Crane::Instance;
    HouseController* hc = HouseController::Instance;
    if (!gs || !crane || !hc || !gs->正常() || pending_ != Pending::None) return;
    House* hanging = crane->吊起的房子.get();
    if (!hanging) {
        aimedHouse_ = nullptr;
        return;
    }
    if (hanging != aimedHouse_) {
        // A new house on the hook: think a moment, pick this drop's aiming error.
        aimedHouse_ = hanging;
        lateTapAt_ = -1;
        std::uniform_real_distribution<float> delay(0.4f, 1.2f);
        std::normal_distribution<float> err(0.0f, options.aimError);
        readyAt_ = Time::now + delay(rng_);
        aimOffset_ = err(rng_);
        haveLastDiff_ = false;
        if (options.timingErrorMs > 0) {
            std::normal_distribution<float> late(0.0f, options.timingErrorMs / 1000.0f);
            timingError_ = late(timingRng_);
        }
    }
    if (lateTapAt_ >= 0) {
        if (Time::now + 1e-9 >= lateTapAt_) {
            lateTapAt_ = -1;
            Tap();
        }
        return;
    }
    if (Time::now < readyAt_) return;
    if (!crane->吊机摆动()) {
        // The swing starts with the first tap; that tap also drops the first house.
        Tap();
        return;
    }
    // The target: the top of the tower (the last landed house), or the middle of the field,
    // kept within reach of the swing around the gear.
    const float gearX = crane->吊机齿轮位置().x;
    float targetX = gearX;
    if (!hc->Houses.empty() && hc->Houses.back()) targetX = hc->Houses.back()->transform()->position().x;
    const float reach = std::fabs(crane->吊钩距离 * std::sin(crane->半角范围 * 3.14159265f / 180.0f)) * 0.9f;
    // The wind sock tells the steady push before the drop: let go that much upwind of the
    // target (the gusts nobody can read).
    if (Wind* wind = Wind::Instance; wind && hanging->Body && hanging->Body->mass() > 0) {
        const float fall = crane->悬吊点().y - LandingY(hc, hanging);
        if (fall > 0) targetX -= wind->本次风力() / hanging->Body->mass() * fall / std::fabs(Physics::gravity.y);
    }
    targetX = std::clamp(targetX + aimOffset_, gearX - reach, gearX + reach);
    const float diff = crane->悬吊点().x - targetX;
    // The finger goes down next frame and lifts the frame after, and the house goes on the
    // lift: tap when the hook will cross the target within half a frame of the lift, so that
    // the house goes at the frame nearest the crossing (not always after it).
    const float v = diff - lastDiff_;
    // An early tap (a negative timing error) looks that much further ahead for the crossing; a
    // late one waits that long after it.
    const float early = timingError_ < 0 && Time::delta > 0 ? -timingError_ / Time::delta : 0.0f;
    const float before = diff + v * (kTapLatencyFrames - 0.5f + early);
    const float after = diff + v * (kTapLatencyFrames + 0.5f + early);
    if (haveLastDiff_ && ((before <= 0) != (after <= 0))) {
        if (timingError_ > 0) lateTapAt_ = Time::now + timingError_;
        else Tap();
        haveLastDiff_ = false;
        return;
    }
    lastDiff_ = diff;
    haveLastDiff_ = true;
}

float AutoplayBot::LandingY(HouseController* hc, House* hanging) {
    // The hanging house comes to rest on the top of the tower, or on the floor.
    const float h = hanging->Collider ? hanging->Collider->bounds().size().y : 0.8f;
    if (hc->Houses.empty() || !hc->Houses.back()) return h * 0.5f;
    return hc->Houses.back()->transform()->position().y + h;
}

void MenuRecordReport::OnFrame() {
    MainScene* menu = MainScene::Instance;
    if (done_ || !menu || !menu->最高纪录 || menu->最高纪录->text().empty()) return;
    if (LoadingScreenUp()) return;  // not shown yet
    done_ = true;
    (out ? *out : std::cout) << "menu record=\"" << menu->最高纪录->text() << "\"" << std::endl;
}

// ---- the road ----

namespace {
constexpr double kLogoTapSeconds = 0.2;   ///< real seconds between taps on the logos
constexpr double kMenuLookSeconds = 0.6;  ///< a look at the menu before pressing start
Vector2 ScreenCentreOf(const UiRect* rect) {
    Vector3 c[4];
    rect->WorldCorners(c);
    // Overlay canvases: world x and y are screen pixels.
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}
}  // namespace

std::ostream& AutoplayRoad::Out() const { return out ? *out : std::cout; }

void AutoplayRoad::OnCreate() {
    Ref<AutoplayRoad> self(this);
    Engine::AddHook(Phase::Input, "autoplay-road", [self] {
        if (self) self->InjectPending();
    });
}

void AutoplayRoad::OnDestroy() { Engine::RemoveHook(Phase::Input, "autoplay-road"); }

void AutoplayRoad::GameFinished(const AutoplayReport& report) {
    ++played_;
    best_ = std::max(best_, report.heightM);
    returnPending_ = true;
}

void AutoplayRoad::TapAt(Vector2 screen) {
    tapAt_ = screen;
    pending_ = Pending::Press;
}

void AutoplayRoad::InjectPending() {
    if (pending_ == Pending::Press) {
        if (computerMode) {
            Input::InjectMousePosition(tapAt_);
            Input::InjectMouseButton(0, true);
        } else {
            Input::InjectTouchBegan(7, tapAt_);
        }
        pending_ = Pending::Lift;
    } else if (pending_ == Pending::Lift) {
        if (computerMode) Input::InjectMouseButton(0, false);
        else Input::InjectTouchEnded(7, tapAt_);
        pending_ = Pending::None;
    }
}

void AutoplayRoad::OnFrame() {
    if (done_ || pending_ != Pending::None) return;
    const std::string scene = Scenes::Active().name();
    if (scene != lastScene_) {
        lastScene_ = scene;
        nextActionAt_ = Time::realNow + (scene == LoadScene::主场景 ? kMenuLookSeconds : kLogoTapSeconds);
    }
    // Nothing is pressed while the loading screen covers the scene.
    if (LoadingScreenUp()) return;
    if (Time::realNow < nextActionAt_) return;

    if (scene == LoadScene::启动场景) {
        if (FindFirst<LoginCanvas>()) {
            TapAt({Screen::width * 0.5f, Screen::height * 0.5f});
            nextActionAt_ = Time::realNow + kLogoTapSeconds;
        }
    } else if (scene == LoadScene::主场景) {
        MainScene* menu = MainScene::Instance;
        if (!menu) return;
        if (played_ >= games) {
            done_ = true;
            menuRecord_ = menu->最高纪录 ? menu->最高纪录->text() : "";
            Out() << "menu record=\"" << menuRecord_ << "\" games=" << played_ << " best_height_m=" << 常规格式(best_)
                  << std::endl;
            if (onFinished) onFinished();
            return;
        }
        if (level > 0) {
            // A level's button, if the saves have opened it.
            if (!关卡进度::Instance().已解锁(level)) {
                done_ = true;
                levelLocked_ = true;
                Out() << "autoplay: level " << level << " is locked in these saves (clear level " << level - 1
                      << " first, or play it with --scene GameScene --level " << level << ")" << std::endl;
                if (onFinished) onFinished();
                return;
            }
            SelectGameLevel* levels = FindFirst<SelectGameLevel>();
            if (!levels || !levels->Grid) return;
            const auto& buttons = levels->Grid->sceneObject()->children();
            if (buttons.size() < static_cast<size_t>(level)) return;
            TapAt(ScreenCentreOf(dynamic_cast<UiRect*>(buttons[static_cast<size_t>(level) - 1]->transform())));
        } else if (menu->Button_开始游戏) {
            TapAt(ScreenCentreOf(dynamic_cast<UiRect*>(menu->Button_开始游戏->transform())));
        }
        nextActionAt_ = Time::realNow + 1.0;  // once; the loading screen takes over
    } else if (scene == LoadScene::游戏场景 && returnPending_) {
        GameSystem* gs = GameSystem::Instance;
        if (!gs) return;
        Component* back = nullptr;
        if (gs->游戏Status == 游戏状态::游戏结束) {
            // A player taps 返回大厅 on the game-over view once it takes presses.
            GameOverView* over = FindFirst<GameOverView>();
            if (!over || !over->返回大厅 || !over->返回大厅->ready()) return;
            back = over->返回大厅.get();
        } else {
            // A game the bot stopped while it still runs (after --max-houses, or stalled) has
            // no game-over view: the return arrow of the screen takes the player back.
            back = gs->返回按钮.get();
        }
        auto* rect = back ? dynamic_cast<UiRect*>(back->transform()) : nullptr;
        if (!rect) return;
        returnPending_ = false;
        TapAt(ScreenCentreOf(rect));
        nextActionAt_ = Time::realNow + 1.0;
    }
}

}  // namespace hs::app
