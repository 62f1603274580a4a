#include "engine/platform/headless_backend.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/platform/file_output.h"
#include "engine/render/camera.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/draw_list.h"
#include "engine/render/frame_blend.h"
#include "engine/render/software_frame.h"

namespace hs {

HeadlessBackend::HeadlessBackend(HeadlessOptions options) : options_(std::move(options)) {}

HeadlessBackend::~HeadlessBackend() {
    // A backend dropped without Close() leaves the next driver drawing again.
    if (!closed_) DrawList::SetWanted(true);
}

bool HeadlessBackend::Open(std::string* error) {
    // A screenshot that cannot be written is known now, not after the whole run.
    if (!options_.screenshotPath.empty()) {
        if (FileResult r = CheckFileWritable(options_.screenshotPath); !r) {
            if (error) *error = "cannot save the screenshot to " + options_.screenshotPath + ": " + r.error;
            return false;
        }
    }
    FrameBlend::Install();
    SetScreenViewport(options_.width, options_.height, options_.safeAreaTop, options_.safeAreaBottom);
    Screen::dpi = 96;
    Screen::refreshRate = 60;
    Screen::fullScreen = false;
    Screen::displayWidth = options_.width;
    Screen::displayHeight = options_.height;
    Screen::displayModes = {{options_.width, options_.height, 60}};
    return true;
}

float HeadlessBackend::BeginFrame() {
    float dt = frame_ == 0 ? 0.0f : options_.frameTime;
    ++frame_;
    BeginDrawFrame();
    // Nobody sees a headless frame: only the one that will be saved is drawn.
    drawn_ = !options_.screenshotPath.empty() && !saved_ && frame_ == options_.screenshotFrame;
    DrawList::SetWanted(drawn_);
    // Multiplied, not summed, so long runs do not drift.
    clock_ = static_cast<double>(frame_ - 1) * static_cast<double>(options_.frameTime);
    Input::BeginFrame(dt);
    RunDue();
    if (perFrame_) perFrame_(frame_);
    return dt;
}

void HeadlessBackend::RunDue() {
    // A small tolerance so an injection at exactly k × frameTime lands on frame k + 1 despite
    // float sums.
    const double now = clock_ + 1e-9;
    for (;;) {
        auto due = std::find_if(script_.begin(), script_.end(),
                                [&](const Scheduled& s) { return s.frame > 0 ? s.frame <= frame_ : s.at <= now; });
        if (due == script_.end()) return;
        // Due entries run in the order they were scheduled.
        for (auto it = due; it != script_.end(); ++it) {
            bool itDue = it->frame > 0 ? it->frame <= frame_ : it->at <= now;
            if (itDue && it->order < due->order) due = it;
        }
        auto fn = std::move(due->fn);
        script_.erase(due);
        if (fn) fn();  // may schedule more
    }
}

void HeadlessBackend::EndFrame() {
    if (!options_.screenshotPath.empty() && !saved_ && options_.screenshotFrame > 0 &&
        frame_ == options_.screenshotFrame) {
        saved_ = true;
        // The picture as a display would show it at this moment (whole steps: between the last
        // two game frames).
        FrameBlend::Compose(DrawList::Current());
        std::string error;
        if (!SaveFrame(options_.screenshotPath, &error)) lastError_ = error;
    }
}

bool HeadlessBackend::Close() {
    if (closed_) return lastError_.empty();
    closed_ = true;
    DrawList::SetWanted(true);
    if (!options_.screenshotPath.empty() && !saved_) {
        saved_ = true;
        // The last frame was not drawn (its number was not known in advance): draw it now.
        if (!drawn_ && frame_ > 0) {
            BeginDrawFrame();
            Engine::Redraw();
        }
        std::string error;
        if (!SaveFrame(options_.screenshotPath, &error)) lastError_ = error;
    }
    return lastError_.empty();
}

void HeadlessBackend::Schedule(double atSeconds, std::function<void()> fn) {
    script_.push_back({atSeconds, 0, nextOrder_++, std::move(fn)});
}

void HeadlessBackend::ScheduleAtFrame(int frame, std::function<void()> fn) {
    script_.push_back({0, std::max(frame, 1), nextOrder_++, std::move(fn)});
}

void HeadlessBackend::Tap(Vector2 pos, double at, float hold, int fingerId) {
    Schedule(at, [=] { Input::InjectTouchBegan(fingerId, pos); });
    Schedule(at + hold, [=] { Input::InjectTouchEnded(fingerId, pos); });
}

void HeadlessBackend::Click(Vector2 pos, double at, float hold, int button) {
    Schedule(at, [=] {
        Input::InjectMousePosition(pos);
        Input::InjectMouseButton(button, true);
    });
    Schedule(at + hold, [=] {
        Input::InjectMousePosition(pos);
        Input::InjectMouseButton(button, false);
    });
}

void HeadlessBackend::PressKey(Key key, double at, float hold) {
    Schedule(at, [=] { Input::InjectKey(key, true); });
    Schedule(at + hold, [=] { Input::InjectKey(key, false); });
}

bool HeadlessBackend::SaveFrame(const std::string& path, std::string* error) {
    Color clear(0, 0, 0, 1);
    if (Camera* cam = Camera::Primary()) clear = cam->clearColor;
    std::string why;
    std::vector<uint8_t> png;
    if (!RenderDrawListToPng(DrawList::Current(), Screen::width, Screen::height, clear, png, &why)) {
        if (error) *error = "cannot save the frame to " + path + ": " + why;
        return false;
    }
    // The user named the path: a link there is written through, a device written in place.
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    if (FileResult r = WriteFileWhole(path, bytes, {.followUserPath = true}); !r) {
        if (error) *error = "cannot save the frame: " + r.error;
        return false;
    }
    Log::Info("saved frame " + std::to_string(frame_) + " to " + path);
    return true;
}

}  // namespace hs
