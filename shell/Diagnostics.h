// Diagnostic overlays: the measured frame rate with the vertical-sync and frame-rate settings
// (FPSController), one line describing the client build and screen (ClientInfo), and the device
// facts with the current touches and a short touch history (TouchInfoDisplay). The frame-rate
// readout hides itself in a release build; DiagnosticsSwitch shows and hides all three with F2
// in any build. BuildDiagnosticsOverlay puts the set on a canvas of its own. Main thread.
#pragma once

#include <deque>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/input.h"

namespace hs {
class Scene;
class SceneObject;
class Text;
class UiRect;
}  // namespace hs

namespace hs::shell {

struct Diagnostics {
    /// True in a release build (the configuration's 打包环境 is 正式; without a configuration the
    /// default, release, answers).
    static bool 正式环境();
    /// Deactivates `self` in a release build.
    static void 正式环境隐藏(hs::SceneObject* self);
    /// "{0:F<decimals>}" as written by the readouts: fixed decimals, and "∞", "-∞" or "NaN" for
    /// values that are no number.
    static std::string Fixed(double value, int decimals);
};

class FPSController : public hs::Component {
public:
    int32_t 游戏帧数 = 60;
    bool 设定帧数 = false;
    bool 垂直同步 = false;
    // 显示设置
    float updateInterval = 0.5f;
    bool showFPS = true;
    bool showMilliseconds = true;
    bool showMinMax = false;
    // UI组件
    hs::Ref<hs::Text> fpsText;
    hs::Color highFPSColor{0, 1, 0, 1};
    hs::Color mediumFPSColor{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    hs::Color lowFPSColor{1, 0, 0, 1};

    void ResetMinMax();
    float GetCurrentFPS() const { return currentFPS; }
    void ToggleFPSDisplay(bool show);
    float minimum() const { return minFPS; }
    float maximum() const { return maxFPS; }

    /// Writes a rate into the text as a measurement does: coloured, with vertical sync, the
    /// target, the frame time and (showMinMax) the extremes.
    void Show(float rate);

    void OnStart() override;
    void OnFrame() override;

private:
    float accumDeltaTime = 0;
    int32_t frames = 0;
    float timeLeft = 0;
    float currentFPS = 0;
    float minFPS = 3.40282347e38f;
    float maxFPS = 0;
};

class ClientInfo : public hs::Component {
public:
    hs::Ref<hs::Text> text;
    static inline ClientInfo* Instance = nullptr;
    static std::string Version();
    static std::string GetRuntimeType() { return "Client"; }
    /// "Client_<version>_<w>x<h>_<refresh>hz_<x64|x32>".
    static std::string Line();

    void OnCreate() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void OnStart() override;
    /// A resized window gets a fresh line.
    void OnFrame() override;

private:
    int screenVersion_ = -1;
};

class TouchInfoDisplay : public hs::Component {
public:
    // 显示设置
    bool showInEditor = true;
    bool showInBuild = true;
    float updateInterval = 0.1f;
    // UI组件
    hs::Ref<hs::Text> displayText;
    hs::Ref<hs::UiRect> panel;
    // 显示选项
    bool showDeviceInfo = true;
    bool showAllTouches = true;
    bool showTouchHistory = false;
    int32_t maxHistoryCount = 10;

    void ToggleDisplay(bool show);
    std::string GetTouchSummary() const;
    /// The text last written (also when there is no displayText).
    std::string shownText() const { return sb.str(); }
    const std::deque<std::string>& history() const { return touchHistory; }

    /// The phase's name as shown ("开始 (Began)" ...).
    static std::string PhaseText(hs::TouchPhase phase);
    /// The phase's name in English ("Began" ...).
    static std::string PhaseName(hs::TouchPhase phase);

    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnOverlayText() override;

private:
    void CreateDefaultDisplay();
    void AddDeviceInfo();
    void AddTouches();
    void AddHistory();
    void RecordHistory();
    std::ostringstream sb;
    float lastUpdateTime = 0;
    std::deque<std::string> touchHistory;
    std::map<int, float> touchStartTimes;
};

/// F2 shows or hides the diagnostic readouts, in any build; they start shown exactly when the
/// build is not a release build.
class DiagnosticsSwitch : public hs::Component {
public:
    std::vector<hs::Ref<hs::SceneObject>> targets;
    bool shown() const { return shown_; }
    void Toggle() { Set(!shown_); }
    void Set(bool show);
    void OnStart() override;
    void OnFrame() override;

private:
    bool shown_ = false;
};

/// The game's diagnostic overlay: a canvas "Diagnostics" above the interface, kept clear of the
/// unsafe bands, with the frame-rate readout and the touch readout at the top left and the client
/// line at the bottom, and the F2 switch. Takes no pointer.
hs::SceneObject* BuildDiagnosticsOverlay(hs::Scene& scene, int order = 50);

}  // namespace hs::shell
