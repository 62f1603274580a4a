/*
 * Fits canvases and cameras to the screen's resolution and unsafe edges. Config derives a scale
 * from the design and the real resolution and writes it to a canvas scaler. SafeArea and
 * SafeAreaCamera both take their bands from ScreenBands, one to place a rectangle and the other to
 * set a viewport, and both redo this when Screen::version changes. AdaptCanvasToScreen equips a
 * finished canvas with a Config and with SafeArea parents for its children.
 */
#include "shell/DisplaySettings.h"

#include <algorithm>
#include <cstdio>
#include <regex>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "util/FloatExtensions.h"

using namespace hs;
using namespace hs::util;

namespace hs::shell {

namespace {
std::string Number(float v) {
    // Whole numbers without decimals, others as short as they read ("0.67", "1.5").
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
}  // namespace

// The names are data as well as labels: ExtractResolution reads the numbers out of them. A new
// enumerator needs a case here in the form Size_<width>x<height>, or it counts as 1920x1080.
std::string ResolutionTypeName(ResolutionType resolution) {
    switch (resolution) {
        case ResolutionType::Size_1920x1080: return "Size_1920x1080";
        case ResolutionType::Size_1600x720: return "Size_1600x720";
        case ResolutionType::Size_2560x1440: return "Size_2560x1440";
    }
    return "";
}

std::pair<int, int> Config::ExtractResolution(ResolutionType resolution) {
    static const std::regex pattern("Size_(\\d+)x(\\d+)");
    const std::string name = ResolutionTypeName(resolution);
    std::smatch m;
    if (std::regex_search(name, m, pattern)) return {std::stoi(m[1].str()), std::stoi(m[2].str())};
    return {1920, 1080};
}

// The smaller of the two ratios lets the design fit both ways. From 1920x1080 to 1600x720 they are
// 0.833 and 0.667, so the height decides and the result is 0.67.
float Config::Ratio(ResolutionType design, ResolutionType real) {
    const auto [dw, dh] = ExtractResolution(design);
    const auto [rw, rh] = ExtractResolution(real);
    return FloatExtensions::Round(
        std::min(static_cast<float>(rw) / static_cast<float>(dw), static_cast<float>(rh) / static_cast<float>(dh)), 2);
}

// Searches the scene only while no instance is held, and returns null when the search finds none.
Config* Config::Instance() {
    if (!instance) {
        if (Config* found = FindFirst<Config>()) instance = hs::Ref(found);
    }
    return instance.get();
}

void Config::OnCreate() {
    instance = hs::Ref(this);
    Log::Info(ResolutionTypeName(DesignResolution), this);
    SetCanvasScale();
}

CanvasScale* Config::Scaler() const {
    // The scaler of this canvas; only a Config that sits on no canvas adapts the scene's first.
    if (auto* own = sceneObject()->Get<CanvasScale>()) return own;
    return FindFirst<CanvasScale>();
}

void Config::SetCanvasScale() {
    CanvasScale* scaler = Scaler();
    const auto [dw, dh] = DesignSize();
    const auto [rw, rh] = RealSize();
    Log::Info("设计分辨率" + std::to_string(dw) + "x" + std::to_string(dh) + ",当前分辨率" + std::to_string(rw) + "x" +
                  std::to_string(rh),
              this);
    const float ratio = Ratio(DesignResolution, RealResolution);
    if (!scaler) {
        Log::Warning(sceneObject()->name() + ": no canvas scaler to adapt", this);
        return;
    }
    Log::Info(sceneObject()->name() + ",当前的缩放比例:" + Number(scaler->scaleFactor) + ",目标比例:" + Number(ratio),
              this);
    // Only ever shrinks: 1920x1080 on 2560x1440 gives a ratio above 1, and the scaler keeps the
    // factor it had.
    if (ratio <= 1) scaler->scaleFactor = ratio;
}

// The safe rectangle is measured from the bottom left, so the top band is what remains above maxY.
// On a screen 2400 high with a safe area from 60 to 2300, the bottom band is 60 and the top band
// 100.
SafeArea::Bands SafeArea::ScreenBands() {
    const Rect& safe = Screen::safeArea;
    Bands b;
    b.top = static_cast<float>(Screen::height) - safe.maxY();
    b.bottom = safe.y;
    b.left = safe.x;
    b.right = static_cast<float>(Screen::width) - safe.maxX();
    return b;
}

void SafeArea::OnStart() {
    rect = hs::Ref(sceneObject()->Get<UiRect>());
    Apply();
}

void SafeArea::OnLateFrame() {
    if (!rect) return;
    Canvas* canvas = sceneObject()->FindInParents<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1;
    // The canvas scale can change without a new screen version, and the bands in canvas units
    // change with it. Apply stores a scale of 0 as 1, so the two keep differing and Apply repeats
    // until the canvas has a real scale.
    if (Screen::version != screenVersion_ || scale != scale_) Apply();
}

void SafeArea::Apply() {
    if (!rect) return;
    screenVersion_ = Screen::version;
    const Bands now = ScreenBands();
    // Logs only new bands or the first pass; after any pass scale_ is no longer 0. The left and
    // right bands are logged but do not shape the rectangle.
    if (!(now == bands_) || scale_ == 0) {
        Log::Info("顶部非安全区域：" + Number(now.top) + "像素", this);
        Log::Info("底部非安全区域：" + Number(now.bottom) + "像素", this);
        Log::Info("左侧非安全区域：" + Number(now.left) + "像素", this);
        Log::Info("右侧非安全区域：" + Number(now.right) + "像素", this);
    }
    bands_ = now;
    // The bands are screen pixels and the rectangle lies in canvas units: a canvas scaled by s
    // shows a band of p pixels over p / s of its units.
    Canvas* canvas = sceneObject()->FindInParents<Canvas>();
    scale_ = canvas ? canvas->scaleFactor() : 1;
    if (scale_ <= 0) scale_ = 1;
    const float t = now.top / scale_;
    const float b = now.bottom / scale_;
    const Rect parent = rect->parentRect();
    const float safeHeight = parent.height - (t + b);
    const float needed = std::min(minHeight, parent.height);
    if (minHeight > 0 && safeHeight > 0 && safeHeight < needed) {
        // Shown at k of its size, a rectangle `needed` high fills the safe height; it is made
        // 1/k as wide so that it still spans the screen.
        const float k = safeHeight / needed;
        // With a parent of 720x1280, minHeight 1280 and bands of 128 units in total, k is 1152 /
        // 1280 = 0.9. The rectangle becomes 800x1280 and shows as 720x1152. The extra size is
        // relative to the parent, hence the subtractions.
        rect->set_localScale({k, k, 1});
        rect->set_extraSize({parent.width / k - parent.width, needed - parent.height});
    } else {
        rect->set_localScale({1, 1, 1});
        rect->set_extraSize({0, -(t + b)});
    }
    // Moves the centre to that of the safe height: bands of 100 above and 28 below shift it by
    // -36.
    rect->set_localPosition({0, (b - t) * 0.5f, 0});
}

void SafeAreaCamera::OnLateFrame() {
    if (Screen::version != screenVersion_) Apply();
}

void SafeAreaCamera::Apply() {
    // Stored before the early return, so a missing camera is not looked for again until the screen
    // changes.
    screenVersion_ = Screen::version;
    auto* camera = sceneObject()->Get<Camera>();
    const float h = static_cast<float>(Screen::height);
    if (!camera || !(h > 0)) return;
    const SafeArea::Bands b = SafeArea::ScreenBands();
    // The bottom is limited to what the top leaves, so the two together never exceed the height.
    // With 2400 pixels and bands of 100 and 60, the view starts at 0.025 and is 0.933 high.
    const float top = std::clamp(b.top, 0.0f, h), bottom = std::clamp(b.bottom, 0.0f, h - top);
    // A screen that is all bands keeps the whole view rather than none.
    if (h - top - bottom < 1) {
        camera->rect = {0, 0, 1, 1};
        return;
    }
    camera->rect = {0, bottom / h, 1, (h - top - bottom) / h};
}

// Puts each unbroken run of children under one SafeArea and leaves those in fullScreen directly on
// the canvas. Children A, B, Back, C with Back in fullScreen become SafeArea(A, B), Back,
// SafeArea(C). Returns the first such area, or null when none was needed.
UiRect* AdaptCanvasToScreen(SceneObject* canvasObject, std::initializer_list<SceneObject*> fullScreen,
                            bool keepDesignHeight) {
    if (!canvasObject) return nullptr;
    canvasObject->Add<Config>();
    Transform* root = canvasObject->transform();
    // A copy of the list, because moving children to new parents changes the indices of root while
    // the loop runs.
    std::vector<Transform*> children;
    for (int i = 0; i < root->childCount(); ++i) children.push_back(root->child(i));
    auto stays = [&](Transform* t) {
        return std::find(fullScreen.begin(), fullScreen.end(), t->sceneObject()) != fullScreen.end();
    };
    UiRect* first = nullptr;
    UiRect* run = nullptr;
    for (Transform* child : children) {
        if (stays(child)) {
            run = nullptr;
            continue;
        }
        if (!run) {
            // The new area takes the place of the run's first child, and children are appended in
            // turn, so the sibling order across the canvas is kept.
            const int at = child->siblingIndex();
            SceneObject* go = SceneObject::Create("SafeArea", root);
            run = go->Add<UiRect>();
            run->set_minAnchor({0, 0});
            run->set_maxAnchor({1, 1});
            run->set_extraSize({0, 0});
            run->set_offset({0, 0});
            auto* safe = go->Add<SafeArea>();
            if (auto* scaler = canvasObject->Get<CanvasScale>(); scaler && keepDesignHeight)
                safe->minHeight = scaler->designSize.y;
            go->transform()->MoveToIndex(at);
            if (!first) first = run;
        }
        child->SetParent(run->sceneObject()->transform(), false);
        child->MoveToLast();
    }
    return first;
}

}  // namespace hs::shell
