// SdlBackend: the windowed driver. A resizable portrait window letterboxed to 9:16 (Screen
// reports the viewport in pixels), touch, mouse, keys and text from SDL events, vsync or
// frame-rate pacing, F11 full screen, F3 the debug overlay, the audio device, and the frame's
// draw list rendered with SDL's renderer. Time stands still while the window is minimised.
// Driven by the main loop, outside any frame. No SDL type appears here.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/backend.h"

namespace hs {

struct SdlOptions {
    /// Window size in pixels; 0 × 0 starts at 90% of the usable display height, 9:16.
    int windowWidth = 0;
    int windowHeight = 0;
    bool fullscreen = false;
    /// Do not open the audio device.
    bool mute = false;
    /// Simulated unsafe bands at the top and bottom of the viewport, pixels.
    int safeAreaTop = 0;
    int safeAreaBottom = 0;
    std::string title = "Housestack";
};

class SdlBackend : public Backend {
public:
    explicit SdlBackend(SdlOptions options = {});
    ~SdlBackend() override;

    /// False when no display can be opened; the reason names SDL's error.
    bool Open(std::string* error) override;
    float BeginFrame() override;
    void EndFrame() override;
    bool Close() override;
    const char* name() const override { return "sdl"; }

    /// The letterboxed viewport for a window's drawable of w × h pixels: x, y (top-left, y down),
    /// width and height of the largest 9:16 area centred in it.
    struct Viewport { int x = 0, y = 0, width = 1, height = 1; };
    static Viewport FitViewport(int drawableWidth, int drawableHeight);
    /// The starting window size for a usable display area of w × h: 90% of its height, 9:16.
    static void StartSize(int usableWidth, int usableHeight, int& width, int& height);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    SdlOptions options_;
};

}  // namespace hs
