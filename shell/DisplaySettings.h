// Display settings: components that fit the interface to the screen it is shown on. Config scales
// a canvas down when the resolution to adapt to is smaller than the one the interface was laid
// out for; SafeArea keeps a full-screen interface rectangle clear of the screen's unsafe top and
// bottom bands (notches, rounded corners, system bars). AdaptCanvasToScreen puts both on a
// canvas that a scene builder has filled. FrameRateController holds a target frame rate as a
// designer value. Main thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hs {
class CanvasScale;
class SceneObject;
class UiRect;
}  // namespace hs

namespace hs::shell {

/// Resolutions named by their size (width × height).
enum class ResolutionType : int32_t { Size_1920x1080 = 0, Size_1600x720 = 1, Size_2560x1440 = 2 };

/// The member's name ("Size_1920x1080"); "" for a value outside the enumeration.
std::string ResolutionTypeName(ResolutionType resolution);

class Config : public hs::Component {
public:
    /// The resolution the interface was laid out for; designer value.
    ResolutionType DesignResolution = ResolutionType::Size_1920x1080;
    /// The resolution to adapt to; designer value.
    ResolutionType RealResolution = ResolutionType::Size_1920x1080;
    /// Not read by any behaviour.
    int32_t GameFrame = 120;

    static inline hs::Ref<Config> instance;
    /// `instance`, else the first Config in the loaded scenes (then remembered).
    static Config* Instance();

    std::pair<int, int> DesignSize() const { return ExtractResolution(DesignResolution); }
    std::pair<int, int> RealSize() const { return ExtractResolution(RealResolution); }

    /// (width, height) read from the member's name, "Size_<w>x<h>"; 1920 × 1080 when the name
    /// does not have that form.
    static std::pair<int, int> ExtractResolution(ResolutionType resolution);
    /// The smaller of the real/design width and height ratios, to two decimals (halves to even).
    static float Ratio(ResolutionType design, ResolutionType real);

    void OnCreate() override;
    /// The scale the canvas is set to ("自适应分辨率"): the smaller of the real/design width and
    /// height ratios, to two decimals. Applied only when it shrinks.
    void SetCanvasScale();

private:
    hs::CanvasScale* Scaler() const;
};

class SafeArea : public hs::Component {
public:
    /// The least height, in canvas units, that the content needs (a layout filling a portrait
    /// design from top to bottom); 0: none. A safe area lower than this, or than the canvas was
    /// before the bands came off, whichever is less, scales its content down to fit instead of
    /// crowding it.
    float minHeight = 0;
    /// Unsafe bands last applied, screen pixels (top, bottom, left, right).
    struct Bands {
        float top = 0, bottom = 0, left = 0, right = 0;
        bool operator==(const Bands&) const = default;
    };
    /// The bands of the present screen: the screen less its safe area.
    static Bands ScreenBands();
    const Bands& bands() const { return bands_; }

    void OnStart() override;
    /// A window resized, turned or given new bands after the start gets the same treatment.
    void OnLateFrame() override;

private:
    void Apply();
    hs::Ref<hs::UiRect> rect;
    Bands bands_;
    int screenVersion_ = -1;
    float scale_ = 0;
};

/// Keeps the camera on the same object drawing inside the screen's safe area: its rect leaves out
/// the unsafe top and bottom bands, so a world seen through it (a play field, a crane near the
/// top) stays clear of the interface that SafeArea moved out of the bands. Follows the bands and
/// the screen as they change.
class SafeAreaCamera : public hs::Component {
public:
    void OnStart() override { Apply(); }
    void OnLateFrame() override;

private:
    void Apply();
    int screenVersion_ = -1;
};

/// Target frame rates.
enum class 帧率 : int32_t { 默认_30 = 30, 手机_60 = 60, PC主机游戏_120 = 120 };

class FrameRateController : public hs::Component {
public:
    static inline FrameRateController* Instance = nullptr;
    /// 目标帧率; designer value, applied by nothing (the frame-rate readout applies its own).
    shell::帧率 帧率 = shell::帧率::默认_30;
    void SetFrameRate() {}
    void OnCreate() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

struct TestIp {
    std::string Ip;
};

/// Fits a built canvas to the screen: a Config on the canvas object, and its interface elements
/// moved, in order, into full-screen "SafeArea" rectangles. Children named in `fullScreen`
/// (backgrounds, dimmers meant to cover the bands too) stay where they are; each unbroken run of
/// the other children gets a SafeArea of its own at the run's place, so the drawing order does
/// not change. Returns the first SafeArea rectangle (null when every child stays).
/// With `keepDesignHeight`, the SafeAreas keep the whole height of the canvas scaler's design in
/// view (SafeArea::minHeight).
hs::UiRect* AdaptCanvasToScreen(hs::SceneObject* canvasObject, std::initializer_list<hs::SceneObject*> fullScreen = {},
                                bool keepDesignHeight = false);

}  // namespace hs::shell
