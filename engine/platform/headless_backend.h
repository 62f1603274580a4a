// HeadlessBackend: a first-class driver with no window and no device. A virtual clock advances a
// fixed frame time per frame; input comes from a script (timed or per-frame injections, run
// right after Input::BeginFrame, before the frame); frames can be drawn off-screen by SDL's
// software renderer and saved as PNG. Only a frame that will be saved builds a draw list
// (DrawList::wanted). Tests, the autoplay bot and `--headless` runs use it.
// Driven by the main loop, outside any frame; Schedule* may also be called from inside a frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/platform/backend.h"

namespace hs {

struct HeadlessOptions {
    /// Seconds of virtual time per frame.
    float frameTime = 1.0f / 60.0f;
    /// Screen size in pixels.
    int width = kDesignWidth;
    int height = kDesignHeight;
    /// Simulated unsafe bands at the top and bottom, pixels.
    int safeAreaTop = 0;
    int safeAreaBottom = 0;
    /// Where to save a frame as PNG; empty: never draw. Open() checks that it can be written;
    /// the file appears whole or not at all (see WriteFileWhole).
    std::string screenshotPath;
    /// Save after this frame (1-based), the only frame drawn; 0 saves the last frame at Close(),
    /// drawing it then (Engine::Redraw).
    int screenshotFrame = 0;
};

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(HeadlessOptions options = {});
    ~HeadlessBackend() override;

    /// False when the screenshot could not be written, with the reason.
    bool Open(std::string* error) override;
    float BeginFrame() override;
    void EndFrame() override;
    bool Close() override;
    const char* name() const override { return "headless"; }

    /// Frames begun so far; the frame being run is frame() (1-based).
    int frame() const { return frame_; }
    /// Virtual seconds at the start of the current frame (0 for the first).
    double clock() const { return clock_; }
    const HeadlessOptions& options() const { return options_; }

    /// Runs `fn` at the start of the first frame whose virtual time has reached `atSeconds`.
    /// Entries due on the same frame run in the order they were scheduled.
    void Schedule(double atSeconds, std::function<void()> fn);
    /// Runs `fn` at the start of frame `frame` (1-based; a past frame means the next one).
    void ScheduleAtFrame(int frame, std::function<void()> fn);
    /// Called at the start of every frame with its number, after the scheduled injections.
    void SetFrameCallback(std::function<void(int frame)> fn) { perFrame_ = std::move(fn); }

    // Script helpers; positions are screen pixels, origin bottom-left.
    /// Finger down at `atSeconds`, up `holdSeconds` later (0: at once; Input still shows the
    /// Began and the Ended on separate frames).
    void Tap(Vector2 pos, double atSeconds, float holdSeconds = 0, int fingerId = 0);
    /// Left (or other) mouse button pressed and released at `pos`.
    void Click(Vector2 pos, double atSeconds, float holdSeconds = 0, int button = 0);
    void PressKey(Key key, double atSeconds, float holdSeconds = 0);

    /// Draws DrawList::Current() off-screen and saves it as PNG at `path`.
    bool SaveFrame(const std::string& path, std::string* error);

private:
    struct Scheduled {
        double at = 0;
        int frame = 0;  // >0: by frame number
        long order = 0;
        std::function<void()> fn;
    };
    void RunDue();

    HeadlessOptions options_;
    int frame_ = 0;
    double clock_ = 0;
    long nextOrder_ = 0;
    bool saved_ = false;
    bool drawn_ = false;  // the frame being run builds a draw list
    bool closed_ = false;
    std::vector<Scheduled> script_;
    std::function<void(int)> perFrame_;
};

}  // namespace hs
