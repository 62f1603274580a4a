// Backend: the driver the main loop runs on. A backend turns the platform's events into the
// Input state before each frame and shows the frame's draw list after it. Two exist: SdlBackend
// (a window, sdl_backend.h) and HeadlessBackend (a virtual clock and scripted input,
// headless_backend.h). Backends are created and driven by the main loop, outside any frame.
#pragma once

#include <string>

namespace hs {

/// The design resolution of the portrait interface, in pixels.
inline constexpr int kDesignWidth = 720;
inline constexpr int kDesignHeight = 1280;

class Backend {
public:
    virtual ~Backend() = default;
    /// Opens what the backend needs (window, renderer, audio). False with a one-line reason.
    virtual bool Open(std::string* error) = 0;
    /// Starts a frame: Input::BeginFrame, then the platform's events into Input. Returns the real
    /// seconds since the previous frame (0 for the first). Time spent minimised is not counted.
    virtual float BeginFrame() = 0;
    /// Shows DrawList::Current() and waits as the frame pacing asks (vsync or target rate).
    virtual void EndFrame() = 0;
    /// Releases what Open took. Safe to call twice. False when a deferred task (a screenshot)
    /// failed; the reason is in lastError().
    virtual bool Close() { return true; }
    virtual const std::string& lastError() const { return lastError_; }
    virtual const char* name() const = 0;

protected:
    std::string lastError_;
};

/// Sets Screen's size to a viewport of w×h pixels with unsafe bands of `top`, `bottom`, `left` and
/// `right` pixels (a notch, a home bar, a phone's rounded corners on its side); bands are clamped
/// so the safe area never goes negative.
void SetScreenViewport(int w, int h, int safeTop = 0, int safeBottom = 0, int safeLeft = 0, int safeRight = 0);

/// Backends call this when a frame starts: empties DrawList::Current() (the last frame stays in
/// it until then, for screenshots) and keeps the debug overlay drawing last.
void BeginDrawFrame();

}  // namespace hs
