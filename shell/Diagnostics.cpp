/*
 * Measures and formats diagnostic facts and writes them into text objects on an overlay canvas.
 * BuildDiagnosticsOverlay creates the canvas, the three readouts and the F2 switch, and gives each
 * readout its text. From then on each readout refreshes itself from the frame callbacks: the frame
 * rate and the touches at an interval, the client line when the screen version changes. Numbers
 * that may be fractional or infinite go through Diagnostics::Fixed. The release test in
 * Diagnostics decides what starts hidden, and DiagnosticsSwitch can override that later.
 */
#include "shell/Diagnostics.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/device_info.h"
#include "engine/platform/quality_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/overlay_text.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "shell/DisplaySettings.h"
#include "shell/GameDataSystem.h"

using namespace hs;

namespace hs::shell {

// ---- build environment and number writing ----

bool Diagnostics::正式环境() {
    // Without a system or its configuration, the answer comes from the member initialiser in
    // BasicConfig, so changing that default also changes what an unconfigured program counts as.
    if (GameDataSystem* system = GameDataSystem::Existing(); system && system->BasicConfig)
        return system->BasicConfig->打包环境 == shell::打包环境::正式;
    return BasicConfig{}.打包环境 == shell::打包环境::正式;
}

// Works one way only: outside a release build the object keeps the active state it had, and a null
// object is ignored.
void Diagnostics::正式环境隐藏(SceneObject* self) {
    if (self && 正式环境()) self->SetActive(false);
}

// NaN and the infinities are taken out first because printf would spell them as "nan" and "inf".
// The largest float has 39 digits before the point, so any float with one or two decimals fits the
// buffer; a longer double is cut short but still terminated.
std::string Diagnostics::Fixed(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "∞" : "-∞";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

namespace {
std::string F(double v, int d) { return Diagnostics::Fixed(v, d); }
}  // namespace

// ---- FPSController ----

void FPSController::ResetMinMax() {
    // The extremes start at opposite ends so that the first positive rate replaces both. These
    // values repeat the member initialisers in the header and have to change together with them.
    minFPS = 3.40282347e38f;
    maxFPS = 0;
}

// Hides the object of the text, not the controller's own. While showFPS is false OnFrame returns
// before counting, so a half-finished measurement is kept and goes on when the display returns.
void FPSController::ToggleFPSDisplay(bool show) {
    showFPS = show;
    if (fpsText) fpsText->sceneObject()->SetActive(show);
}

void FPSController::OnStart() {
    // Hiding does not end the method: the vertical sync and the frame target below are handled in
    // a release build too.
    Diagnostics::正式环境隐藏(sceneObject());
    timeLeft = updateInterval;
    Show(0);
    // The field overwrites the program-wide setting, so whoever adds this component without
    // wanting a change has to copy the current setting into 垂直同步 first, as BuildDiagnosticsOverlay
    // does. The frame target goes one of two ways: imposed when 设定帧数 is set, otherwise read back
    // for display.
    QualitySettings::vSyncCount = 垂直同步 ? 1 : 0;
    if (设定帧数) Application::SetTargetFps(游戏帧数);
    else 游戏帧数 = Application::targetFps();
}

// Counts frames until updateInterval has run out, then divides by the time that really passed,
// which is usually a little more. At 40 ms a frame and an interval of 0.5 s, the 13th frame closes
// the measurement at 0.52 s, and 13 / 0.52 gives 25 frames per second.
void FPSController::OnFrame() {
    if (!showFPS || !fpsText) return;
    timeLeft -= Time::realDelta;
    accumDeltaTime += Time::realDelta;
    ++frames;
    if (timeLeft > 0) return;
    // A measurement over no time (a stalled clock) has no rate: it reads as 0, never as a minimum.
    const float rate = accumDeltaTime > 0 ? static_cast<float>(frames) / accumDeltaTime : 0.0f;
    currentFPS = rate;
    if (rate > 0 && rate < minFPS) minFPS = rate;
    if (rate > maxFPS) maxFPS = rate;
    Show(rate);
    accumDeltaTime = 0;
    frames = 0;
    timeLeft = updateInterval;
}

void FPSController::Show(float r) {
    if (!fpsText) return;
    // Both limits are exclusive: exactly 50 gets the medium colour and exactly 30 the low one.
    fpsText->color = r > 50 ? highFPSColor : r > 30 ? mediumFPSColor : lowFPSColor;
    std::string s = "垂直同步: " + std::string(垂直同步 ? "True" : "False") + "\nFPS: " + F(r, 1) + "(" +
        std::to_string(游戏帧数) + ")";
    // A rate of 0, as OnStart passes before the first measurement, divides to infinity, which
    // Fixed writes as "∞ ms". A rate of 60 gives "16.7 ms".
    if (showMilliseconds) s += "\n" + F(1000.0f / r, 1) + " ms";
    if (showMinMax) s += "\n最低: " + F(minFPS, 1) + "  最高: " + F(maxFPS, 1);
    fpsText->set_text(s);
}

// ---- ClientInfo ----

std::string ClientInfo::Version() { return Application::version(); }

// The last part is the pointer width this program was built with, so a 32-bit build reports x32 on
// a 64-bit machine as well.
std::string ClientInfo::Line() {
    return GetRuntimeType() + "_" + Version() + "_" + std::to_string(Screen::width) + "x" +
        std::to_string(Screen::height) + "_" + std::to_string(Screen::refreshRate) + "hz_" +
        (sizeof(void*) == 8 ? "x64" : "x32");
}

// Also serves as the refresh: OnFrame calls it again when the screen version moves on. Storing the
// version here is what stops that call from repeating on every frame.
void ClientInfo::OnStart() {
    screenVersion_ = Screen::version;
    if (text) text->set_text(Line());
}

void ClientInfo::OnFrame() {
    if (screenVersion_ != Screen::version) OnStart();
}

// ---- TouchInfoDisplay ----

std::string TouchInfoDisplay::PhaseName(TouchPhase phase) {
    // The five names begin with different letters, and RecordHistory relies on that when it
    // shortens each to its first. A value outside the enumeration gives an empty string, from
    // which taking the first letter is still valid.
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "";
}

std::string TouchInfoDisplay::PhaseText(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "开始 (Began)";
        case TouchPhase::Moved: return "移动 (Moved)";
        case TouchPhase::Stationary: return "静止 (Stationary)";
        case TouchPhase::Ended: return "结束 (Ended)";
        case TouchPhase::Canceled: return "取消 (Canceled)";
    }
    return "未知";
}

void TouchInfoDisplay::ToggleDisplay(bool show) { sceneObject()->SetActive(show); }

// Two touches read, for example, "触点:2,ID0[Began],ID1[Moved]"; with none, only "触点:0" remains.
std::string TouchInfoDisplay::GetTouchSummary() const {
    std::string s = "触点:" + std::to_string(Input::touchCount());
    for (const Touch& t : Input::touches()) s += ",ID" + std::to_string(t.fingerId) + "[" + PhaseName(t.phase) + "]";
    return s;
}

void TouchInfoDisplay::OnStart() {
    // A text assigned beforehand wins, then a Text on this object; only when both are absent is a
    // panel built.
    if (!displayText) {
        if (auto* own = sceneObject()->Get<Text>()) displayText = hs::Ref(own);
        else CreateDefaultDisplay();
    }
    sceneObject()->SetActive(showInBuild);
    if (showTouchHistory) touchHistory.clear();
}

// Reuses the first canvas it finds and builds one only when there is none. The panel hangs from
// the top left corner, 10 units in and 10 down. The text is stretched over it with an extra size
// of -20, which leaves a margin of 10 on each side.
void TouchInfoDisplay::CreateDefaultDisplay() {
    Canvas* canvas = FindFirst<Canvas>();
    if (!canvas) {
        SceneObject* go = SceneObject::Create("Touch Info Canvas");
        go->Add<UiRect>();
        canvas = go->Add<Canvas>();
        canvas->set_mode(CanvasMode::Overlay);
        // Pointer events reach every canvas of the scene through its one router.
        if (!PointerRouter::Active()) go->Add<PointerRouter>();
        auto* scaler = go->Add<CanvasScale>();
        scaler->scaleMode = CanvasScale::ScaleMode::FitScreen;
        scaler->designSize = {1920, 1080};
        scaler->widthHeightBlend = 0.5f;
    }
    SceneObject* panelGo = SceneObject::Create("Touch Info Panel", canvas->sceneObject()->transform());
    auto* rt = panelGo->Add<UiRect>();
    rt->set_minAnchor({0, 1});
    rt->set_maxAnchor({0, 1});
    rt->set_pivot({0, 1});
    rt->set_offset({10, -10});
    rt->set_extraSize({400, 600});
    auto* back = panelGo->Add<Image>();
    back->color = Color{0, 0, 0, 0.8f};
    back->hitTarget = false;
    panel = hs::Ref(rt);
    SceneObject* textGo = SceneObject::Create("Touch Info Text", panelGo->transform());
    auto* trt = textGo->Add<UiRect>();
    trt->set_minAnchor({0, 0});
    trt->set_maxAnchor({1, 1});
    trt->set_extraSize({-20, -20});
    trt->set_offset({0, 0});
    // The built-in font stands in for "Arial.ttf": it is the one every machine has.
    auto* text = textGo->Add<Text>();
    text->fontSize = 14;
    text->color = Color::white();
    text->alignment = Alignment::TopLeft;
    text->lineWrap = LineWrap::Wrap;
    text->lineClip = LineClip::Truncate;
    text->hitTarget = false;
    displayText = hs::Ref(text);
    Log::Info("已创建触摸信息显示UI", this);
}

// Rebuilds the whole text once per updateInterval. The history is recorded after the text has been
// written, so the touches listed as current are not repeated as history in the same refresh; they
// appear there from the next one.
void TouchInfoDisplay::OnFrame() {
    const float now = static_cast<float>(Time::now);
    if (now - lastUpdateTime < updateInterval) return;
    lastUpdateTime = now;
    // str("") empties the buffer but leaves the stream's error flags, which clear() resets. The
    // text stays in the stream until the next refresh, and shownText reads it from there.
    sb.str("");
    sb.clear();
    if (showDeviceInfo) AddDeviceInfo();
    AddTouches();
    if (showTouchHistory) AddHistory();
    if (displayText) displayText->set_text(sb.str());
    if (showTouchHistory && Input::touchCount() > 0) RecordHistory();
}

void TouchInfoDisplay::AddDeviceInfo() {
    sb << "=== 设备信息 ===\n";
    sb << "设备型号: " << DeviceInfo::model() << "\n";
    sb << "操作系统: " << DeviceInfo::os() << "\n";
    sb << "支持多点触控: " << (Input::multiTouch ? "True" : "False") << "\n";
    sb << "最大触点数: " << Input::touchCount() << " (当前)\n";
    sb << "屏幕分辨率: " << Screen::width << " × " << Screen::height << "\n";
    sb << "DPI: " << F(Screen::dpi, 1) << "\n";
    sb << "\n";
}

void TouchInfoDisplay::AddTouches() {
    const auto& touches = Input::touches();
    sb << "=== 当前触摸 [" << touches.size() << "] ===\n";
    if (touches.empty()) {
        sb << "无触摸输入\n\n";
        return;
    }
    const float now = static_cast<float>(Time::now);
    for (size_t i = 0; i < touches.size(); ++i) {
        const Touch& t = touches[i];
        sb << "--- 触点 #" << i << " [ID: " << t.fingerId << "] ---\n";
        sb << "  状态: " << PhaseText(t.phase) << "\n";
        sb << "  位置: (" << F(t.position.x, 0) << ", " << F(t.position.y, 0) << ")\n";
        // A screen size of 0 would make the normalised position infinite or NaN, so 1 takes its
        // place. On a screen 1920 wide, x = 960 gives 0.500.
        const float w = Screen::width > 0 ? static_cast<float>(Screen::width) : 1.0f;
        const float h = Screen::height > 0 ? static_cast<float>(Screen::height) : 1.0f;
        sb << "  归一化位置: (" << F(t.position.x / w, 3) << ", " << F(t.position.y / h, 3) << ")\n";
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
            sb << "  移动增量: (" << F(t.delta.x, 1) << ", " << F(t.delta.y, 1) << ")\n";
            // The length of the movement over its duration: a delta of (3, 4) is 5 pixels, and in
            // 0.02 s that makes 250 pixels per second.
            const float length = std::sqrt(t.delta.x * t.delta.x + t.delta.y * t.delta.y);
            // A touch that has not changed since the last frame has no time to divide by: at rest.
            const float speed = t.deltaTime > 0 ? length / t.deltaTime : 0.0f;
            sb << "  移动速度: " << F(speed, 1) << " 像素/秒\n";
            sb << "  时间增量: " << F(t.deltaTime, 3) << "秒\n";
        }
        sb << "  点击次数: " << t.tapCount << "\n";
        sb << "  压力: " << (t.pressure > 0 ? F(t.pressure, 2) : std::string("不支持")) << "\n";
        sb << "  半径: " << F(t.radius, 1) << "像素\n";
        sb << "  半径差值: " << F(t.radiusError, 1) << "像素\n";
        // try_emplace stores the time only for an id not yet known. The duration therefore counts
        // from the first refresh that listed the touch, not from the contact itself, and starts at
        // 0.00.
        auto first = touchStartTimes.try_emplace(t.fingerId, now).first;
        sb << "  持续时间: " << F(now - first->second, 2) << "秒\n";
        sb << "\n";
    }
}

void TouchInfoDisplay::AddHistory() {
    if (touchHistory.empty()) return;
    sb << "=== 触摸历史 ===\n";
    for (const std::string& entry : touchHistory) sb << entry << "\n";
    sb << "\n";
}

// Adds one line per refresh that has touches, such as "[12.50] 触点: 2, ID0:B, ID1:M", and drops the
// oldest from the front. The loop lets a lowered maxHistoryCount take effect at once, and a
// negative count is treated as 0, which keeps nothing.
void TouchInfoDisplay::RecordHistory() {
    std::string entry = "[" + F(Time::now, 2) + "] 触点: " + std::to_string(Input::touchCount());
    for (const Touch& t : Input::touches())
        entry += ", ID" + std::to_string(t.fingerId) + ":" + PhaseName(t.phase).substr(0, 1);
    touchHistory.push_back(entry);
    while (static_cast<int>(touchHistory.size()) > std::max(maxHistoryCount, 0)) touchHistory.pop_front();
}

// Forgets the start time of each finger no longer on the screen. This runs apart from the slower
// text refresh, so an id that has been absent for a frame and is then reused gets a duration of
// its own instead of continuing the old one.
void TouchInfoDisplay::OnLateFrame() {
    std::set<int> present;
    for (const Touch& t : Input::touches()) present.insert(t.fingerId);
    for (auto it = touchStartTimes.begin(); it != touchStartTimes.end();) {
        if (present.count(it->first)) ++it;
        else it = touchStartTimes.erase(it);
    }
}

void TouchInfoDisplay::OnOverlayText() {
    if (!showInBuild) return;
    // These labels are a substitute for the text object, drawn when it is missing or hidden,
    // whether by itself or through a parent. Rows start at y = 10 and follow at 30, 50 and so on.
    if (displayText && displayText->sceneObject()->activeInTree()) return;
    const float lineHeight = 20;
    float y = 10;
    auto label = [&](const std::string& s) {
        OverlayText::Label(Rect(10, y, 400, lineHeight), s);
        y += lineHeight;
    };
    label("=== 触摸信息 (OverlayText) ===");
    label("触点数量: " + std::to_string(Input::touchCount()));
    for (const Touch& t : Input::touches())
        label("ID:" + std::to_string(t.fingerId) + " " + PhaseName(t.phase) + " (" + F(t.position.x, 0) + "," +
              F(t.position.y, 0) + ")");
}

// ---- DiagnosticsSwitch ----

void DiagnosticsSwitch::Set(bool show) {
    shown_ = show;
    // This reaches the frame-rate readout as well, which is how F2 brings it back after it has
    // hidden itself in a release build.
    for (auto& t : targets)
        if (t) t->SetActive(show);
}

void DiagnosticsSwitch::OnStart() {
    // The frame-rate readout hides itself in a release build; the rest follow the same rule.
    shown_ = !Diagnostics::正式环境();
    if (!shown_)
        for (auto& t : targets)
            if (t && !t->Get<FPSController>()) t->SetActive(false);
}

// The switch sits on the canvas object, which is not among its targets, so hiding them leaves it
// able to receive the next F2.
void DiagnosticsSwitch::OnFrame() {
    if (Input::KeyPressed(Key::F2)) Toggle();
}

// ---- the overlay ----

namespace {
// With both anchors on one point the rectangle does not stretch, so size is its full size.
// Positive y points up: a negative pos.y moves down from an anchor on the top edge.
UiRect* Corner(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size) {
    SceneObject* go = SceneObject::Create(name, parent);
    auto* rt = go->Add<UiRect>();
    rt->set_minAnchor(anchor);
    rt->set_maxAnchor(anchor);
    rt->set_pivot(pivot);
    rt->set_extraSize(size);
    rt->set_offset(pos);
    return rt;
}
Image* Backing(UiRect* rt, float alpha) {
    auto* img = rt->sceneObject()->Add<Image>();
    img->color = Color{0, 0, 0, alpha};
    img->hitTarget = false;
    return img;
}
// Stretches over the parent and stays inset units away from each edge: an inset of 8 takes 16 off
// both width and height.
Text* Label(UiRect* parent, int size, Alignment align, LineWrap wrap, float inset) {
    SceneObject* go = SceneObject::Create("Text", parent);
    auto* rt = go->Add<UiRect>();
    rt->set_minAnchor({0, 0});
    rt->set_maxAnchor({1, 1});
    rt->set_extraSize({-2 * inset, -2 * inset});
    rt->set_offset({0, 0});
    auto* t = go->Add<Text>();
    t->fontSize = size;
    t->alignment = align;
    t->lineWrap = wrap;
    t->lineClip = LineClip::Truncate;
    t->hitTarget = false;
    return t;
}
}  // namespace

SceneObject* BuildDiagnosticsOverlay(Scene& scene, int order) {
    SceneObject* go = SceneObject::CreateIn(scene, "Diagnostics");
    go->Add<UiRect>();
    auto* canvas = go->Add<Canvas>();
    canvas->set_mode(CanvasMode::Overlay);
    canvas->order = order;
    auto* scaler = go->Add<CanvasScale>();
    scaler->scaleMode = CanvasScale::ScaleMode::FitScreen;
    scaler->designSize = {720, 1280};
    scaler->widthHeightBlend = 0.5f;
    go->Add<UiGroup>()->blocksPointer = false;
    Transform* root = go->transform();

    // Below the return button, clear of the height pill.
    UiRect* fpsRt = Corner("FPS", root, {0, 1}, {0, 1}, {16, -132}, {236, 92});
    Backing(fpsRt, 0.45f);
    auto* fps = fpsRt->sceneObject()->Add<FPSController>();
    fps->fpsText = hs::Ref(Label(fpsRt, 20, Alignment::TopLeft, LineWrap::Overflow, 8));
    // The readout follows the program's own setting rather than imposing one.
    fps->垂直同步 = QualitySettings::vSyncCount > 0;

    // From under the frame-rate readout down to just above the client line, whatever the shape.
    UiRect* touchRt = Corner("TouchInfo", root, {0, 1}, {0, 1}, {16, -236}, {330, 0});
    // Replaces the fixed placement from Corner with a stretch along the left edge. With a parent
    // 1280 high the height is 1280 - 284 = 996 and the centre lies at 640 - 94 = 546, so the panel
    // runs from 48 to 1044. The 236 is the frame-rate box's 132 + 92 plus a gap of 12; changing
    // that box means changing all the places that use 236.
    touchRt->set_minAnchor({0, 0});
    touchRt->set_pivot({0, 0.5f});
    touchRt->set_extraSize({330, -(236 + 48)});
    touchRt->set_offset({16, (48 - 236) * 0.5f});
    Backing(touchRt, 0.55f);
    auto* touch = touchRt->sceneObject()->Add<TouchInfoDisplay>();
    touch->panel = hs::Ref(touchRt);
    touch->showTouchHistory = true;
    touch->maxHistoryCount = 5;
    touch->displayText = hs::Ref(Label(touchRt, 14, Alignment::TopLeft, LineWrap::Wrap, 8));
    touch->displayText->color = Color{1, 1, 1, 0.92f};

    // Spans 6 to 36 units above the bottom edge, which leaves 12 free below the touch panel's
    // lower end at 48.
    UiRect* clientRt = Corner("ClientInfo", root, {0.5f, 0}, {0.5f, 0}, {0, 6}, {520, 30});
    Backing(clientRt, 0.45f);
    auto* client = clientRt->sceneObject()->Add<ClientInfo>();
    client->text = hs::Ref(Label(clientRt, 18, Alignment::Center, LineWrap::Overflow, 2));
    client->text->color = Color{1, 1, 1, 0.9f};

    // Has to follow the creation of the readouts: it moves the children the canvas has at this
    // moment into a safe area, and one added later would stay outside.
    AdaptCanvasToScreen(go);
    auto* sw = go->Add<DiagnosticsSwitch>();
    sw->targets = {Ref<SceneObject>(fpsRt->sceneObject()), Ref<SceneObject>(touchRt->sceneObject()),
                   Ref<SceneObject>(clientRt->sceneObject())};
    return go;
}

}  // namespace hs::shell
