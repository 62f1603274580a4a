// SdlBackend: the windowed driver. A resizable window, portrait at the start, drawn on whole at
// any shape (Screen reports its drawable size in pixels; in a page the browser's safe-area insets
// make the safe area, as --safe-area's bands do on the desktop), touch, mouse, keys and text from SDL events, vsync and
// frame-rate pacing (Time::targetFps caps the rate whatever vsync does), F11 full screen, F3 the
// debug overlay, the audio device, and the frame's draw list rendered with SDL's renderer.
// A frame that looks exactly like the one on screen is not drawn again. Time stands still while
// the window is minimised; while the screen stays the same (paused, or nothing moving) the
// backend sleeps on the event queue, so an idle game costs next to nothing: input, a window
// change or a timer waking up brings the frames back. In a page it never waits: the browser
// calls one frame per display refresh, and a still one costs only its frame work, undrawn.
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

    /// The area the game draws on, x, y (top-left, y down), width and height in drawable
    /// pixels: the whole window.
    struct Viewport {
        int x = 0, y = 0, width = 1, height = 1;
    };
    /// The starting window size for a usable display area of w × h: 90% of its height, 9:16.
    static void StartSize(int usableWidth, int usableHeight, int& width, int& height);

    /// Seconds between frame starts: the target rate when there is one (a cap whatever vsync
    /// does), else 1.25 × the display rate with vsync (a guard for presents that do not wait),
    /// else the display rate.
    static double FramePeriod(bool vsync, int targetFps, int refreshRate);
    /// How long the next frame may wait for an event when the last `unchangedFrames` frames
    /// looked the same: 0 while things change; with game time stopped (`timeScale` 0) after two
    /// such frames, half a second; with it running, after half a second of them, a tenth (a
    /// timer may still be counting towards something).
    static int IdleWaitMilliseconds(int unchangedFrames, float timeScale);
    /// Frames actually drawn and presented (one that looked like the last is not).
    int presentedFrames() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    SdlOptions options_;
};

}  // namespace hs
