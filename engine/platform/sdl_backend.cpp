#include "engine/platform/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/draw_list.h"
#include "engine/render/frame_blend.h"
#include "engine/render/sdl_draw.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace hs {

namespace detail {
/// Whether the desktop answers a request for full screen (x11_window_manager.cpp): on X11 only a
/// window manager does, and without one the window must be laid over the display by hand.
bool DesktopHandlesFullscreen(SDL_Window* window);
}  // namespace detail

namespace {

Key MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Enter;
        case SDLK_KP_ENTER: return Key::KeypadEnter;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        case SDLK_AC_BACK: return Key::Back;
        default: return Key::None;
    }
}

int MapButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// In a page nothing may wait: a wait inside the browser's frame spins a core without an event
// ever arriving (the page's events are delivered between frames), so a still screen there would
// burn a core at a few frames a second and a tap would wait for the timeout. An idle frame
// returns at once instead, and the browser's frame callback paces the loop.
#ifdef __EMSCRIPTEN__
constexpr bool kFramesMayWait = false;
#else
constexpr bool kFramesMayWait = true;
#endif

// The page's safe-area insets (the browser's env(safe-area-inset-*), which web/index.html
// measures) in drawable pixels, `pixelsPerPoint` to a CSS pixel; none on the desktop.
struct Insets {
    int top = 0, bottom = 0, left = 0, right = 0;
};
Insets PageInsets(float pixelsPerPoint) {
    Insets in;
// clang-format off
#ifdef __EMSCRIPTEN__
    auto side = [&](int which) {
        const double css = EM_ASM_DOUBLE({
            var f = Module.hsInsets;
            var v = typeof f === 'function' ? f()[$0] : 0;
            return isFinite(v) && v > 0 ? v : 0;
        }, which);
        return static_cast<int>(std::lround(css * pixelsPerPoint));
    };
    in.top = side(0);
    in.right = side(1);
    in.bottom = side(2);
    in.left = side(3);
#else
    (void)pixelsPerPoint;
#endif
// clang-format on: the page's JavaScript above is kept as written
    return in;
}


// A 64-bit digest of everything that decides what a frame looks like: two frames with the
// same digest put the same pixels on the screen.
class FrameDigest {
public:
    void Add(uint64_t v) { h_ = (h_ ^ v) * 0x9E3779B97F4A7C15ull; h_ ^= h_ >> 29; }
    void AddBytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (; n >= 8; p += 8, n -= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            Add(w);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, p, n);
        Add(tail ^ (uint64_t(n) << 56));
    }
    template <class T>
    void AddVector(const std::vector<T>& v) {
        Add(v.size());
        if (!v.empty()) AddBytes(v.data(), v.size() * sizeof(T));
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0xCBF29CE484222325ull;
};

uint64_t DigestFrame(const DrawList& list, Color clear, int x, int y, int w, int h) {
    FrameDigest d;
    d.AddBytes(&clear, sizeof clear);
    d.Add((uint64_t(uint32_t(x)) << 32) | uint32_t(y));
    d.Add((uint64_t(uint32_t(w)) << 32) | uint32_t(h));
    for (const DrawBatch& b : list.batches()) {
        d.Add(b.texture ? b.texture->id() : 0);
        d.Add(b.texture ? b.texture->version() : 0);
        d.Add(b.hasClip);
        if (b.hasClip) d.AddBytes(&b.clip, sizeof b.clip);
        d.AddVector(b.vertices);
        d.AddVector(b.indices);
    }
    d.AddVector(list.lines());
    return d.value();
}

}  // namespace

struct SdlBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDrawListRenderer> draw;
    bool videoInit = false;
    bool audioOpen = false;
    Viewport viewport;
    int drawableW = 1, drawableH = 1;
    int windowW = 1, windowH = 1;
    Uint64 lastCounter = 0;
    Uint64 frequency = 1;
    double nextDeadline = 0;  // seconds on the performance counter
    bool vsyncApplied = false;
    bool fullscreenApplied = false;
    /// Full screen laid on by hand (no window manager): the windowed place to go back to.
    bool fullscreenByHand = false;
    SDL_Rect windowedRect{0, 0, 0, 0};
    bool minimized = false;
    // Idling: what the screen shows, how many frames in a row looked like it, and whether the
    // window needs it drawn again all the same (shown, exposed, resized).
    uint64_t shownDigest = 0;
    int unchangedFrames = 0;
    bool redrawNeeded = true;
    int presented = 0;
    // SDL finger ids are arbitrary 64-bit values; the game sees small ids, lowest free first,
    // as a phone reports them.
    std::map<SDL_FingerID, int> fingers;

    const SdlOptions* options = nullptr;

    void UpdateViewport();
    void HandleEvent(const SDL_Event& e);
    /// Puts the window in or out of full screen over its display. Where nothing answers the
    /// desktop's request (X11 without a window manager) SDL would take the window for display-sized
    /// while it stays as it was, drawing the game off its edge and mapping every point wrongly;
    /// there the window loses its border and is moved and sized over the display itself, and gets
    /// its place back afterwards. Returns whether the window is in full screen now.
    bool SetFullscreen(bool on);

    double Now() const { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(frequency); }

    int FingerFor(SDL_FingerID id, bool create) {
        auto it = fingers.find(id);
        if (it != fingers.end()) return it->second;
        if (!create) return -1;
        int small = 0;
        for (bool taken = true; taken; ) {
            taken = false;
            for (auto& [k, v] : fingers)
                if (v == small) { taken = true; ++small; break; }
        }
        fingers.emplace(id, small);
        return small;
    }

    // Window points to viewport pixels, origin bottom-left. Finger events come normalised to
    // the whole window (see EndFrame), mouse events in window points.
    Vector2 MapWindowPoint(float wx, float wy) const {
        float sx = static_cast<float>(drawableW) / static_cast<float>(std::max(windowW, 1));
        float sy = static_cast<float>(drawableH) / static_cast<float>(std::max(windowH, 1));
        float px = wx * sx - static_cast<float>(viewport.x);
        float py = wy * sy - static_cast<float>(viewport.y);
        return {px, static_cast<float>(viewport.height) - py};
    }
};

SdlBackend::SdlBackend(SdlOptions options) : impl_(std::make_unique<Impl>()), options_(std::move(options)) {
    impl_->options = &options_;
}

SdlBackend::~SdlBackend() { Close(); }

void SdlBackend::StartSize(int usableW, int usableH, int& width, int& height) {
    height = std::max(64, static_cast<int>(std::lround(usableH * 0.9)));
    width = height * kDesignWidth / kDesignHeight;
    int maxW = std::max(36, static_cast<int>(std::lround(usableW * 0.9)));
    if (width > maxW) {
        width = maxW;
        height = width * kDesignHeight / kDesignWidth;
    }
}

static std::string NoDisplay(const std::string& why) {
    return "no display available (SDL: " + why + "); run with --headless [--screenshot out.png --frames N] or under xvfb-run";
}

static std::string NoDisplay(const char* call) { return NoDisplay(std::string(call) + ": " + SDL_GetError()); }

bool SdlBackend::Open(std::string* error) {
    FrameBlend::Install();
    auto& m = *impl_;
    // One physical tap must be one input: no mouse events made from touches reach the game (they
    // are also filtered by SDL_TOUCH_MOUSEID below), and no touches made from the mouse (the
    // engine's own mirror, Input::mouseAsFinger(), does that with a marked finger).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    bool driverAsked = chosen && chosen[0];
#ifdef __EMSCRIPTEN__
    // In a page the display is the page's canvas: there is no display server to look for.
    driverAsked = true;
#endif
    if (!driverAsked && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        // Without these SDL would probe Wayland (which prints to stderr) and settle on its
        // invisible off-screen driver: a window nobody can see.
        if (error) *error = NoDisplay(std::string("neither DISPLAY nor WAYLAND_DISPLAY is set"));
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = NoDisplay("SDL_Init");
        return false;
    }
    m.videoInit = true;
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!driverAsked && (driver == "offscreen" || driver == "dummy")) {
        if (error) *error = NoDisplay("only the " + driver + " video driver is available");
        Close();
        return false;
    }

    SDL_Rect usable{0, 0, 1920, 1080};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    int w = options_.windowWidth, h = options_.windowHeight;
    if (w <= 0 || h <= 0) StartSize(usable.w, usable.h, w, h);

    // Full screen comes at the end of the first frame, once the window is up, the way F11 puts it
    // (SetFullscreen asks the desktop how).
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    m.window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!m.window) {
        if (error) *error = NoDisplay("SDL_CreateWindow");
        Close();
        return false;
    }
    SDL_SetWindowMinimumSize(m.window, 90, 160);
    m.fullscreenApplied = false;
    Screen::fullScreen = options_.fullscreen;

    m.vsyncApplied = Time::vsync > 0;
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (m.vsyncApplied ? SDL_RENDERER_PRESENTVSYNC : 0);
    m.renderer = SDL_CreateRenderer(m.window, -1, rflags);
    if (!m.renderer) {
        Log::Warning(std::string("SDL: no accelerated renderer (") + SDL_GetError() + "), drawing in software");
        m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!m.renderer) {
        if (error) *error = NoDisplay("SDL_CreateRenderer");
        Close();
        return false;
    }
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
    m.draw = std::make_unique<SdlDrawListRenderer>(m.renderer);

    // Display facts.
    int display = std::max(0, SDL_GetWindowDisplayIndex(m.window));
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(display, &mode) == 0) {
        Screen::displayWidth = mode.w;
        Screen::displayHeight = mode.h;
        if (mode.refresh_rate > 0) Screen::refreshRate = mode.refresh_rate;
    }
    float ddpi = 0;
    if (SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::dpi = ddpi;
    Screen::displayModes.clear();
    for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
        SDL_DisplayMode dm{};
        if (SDL_GetDisplayMode(display, i, &dm) != 0) continue;
        Resolution r{dm.w, dm.h, dm.refresh_rate};
        if (std::find(Screen::displayModes.begin(), Screen::displayModes.end(), r) == Screen::displayModes.end())
            Screen::displayModes.push_back(r);
    }
    Input::hasTouchScreen = SDL_GetNumTouchDevices() > 0;

    m.UpdateViewport();
    Application::SetFocused((SDL_GetWindowFlags(m.window) & SDL_WINDOW_INPUT_FOCUS) != 0);
    SDL_StartTextInput();

    if (!options_.mute) {
        std::string why;
        m.audioOpen = AudioDevice::Open({}, &why);
    }

    m.frequency = SDL_GetPerformanceFrequency();
    m.lastCounter = 0;
    return true;
}

bool SdlBackend::Impl::SetFullscreen(bool on) {
    auto& m = *this;
    if (!on) {
        if (m.fullscreenByHand) {
            m.fullscreenByHand = false;
            SDL_SetWindowBordered(m.window, SDL_TRUE);
            SDL_SetWindowSize(m.window, m.windowedRect.w, m.windowedRect.h);
            SDL_SetWindowPosition(m.window, m.windowedRect.x, m.windowedRect.y);
        } else if (SDL_SetWindowFullscreen(m.window, 0) != 0) {
            Log::Warning(std::string("SDL: cannot leave full screen: ") + SDL_GetError());
            return true;
        }
        return false;
    }
    if (detail::DesktopHandlesFullscreen(m.window)) {
        if (SDL_SetWindowFullscreen(m.window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) return true;
        Log::Warning(std::string("SDL: no full screen: ") + SDL_GetError());
        return false;
    }
    SDL_Rect display{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(m.window)), &display) != 0 || display.w <= 0 ||
        display.h <= 0) {
        Log::Warning(std::string("SDL: no full screen, the display's size is unknown: ") + SDL_GetError());
        return false;
    }
    SDL_GetWindowPosition(m.window, &m.windowedRect.x, &m.windowedRect.y);
    SDL_GetWindowSize(m.window, &m.windowedRect.w, &m.windowedRect.h);
    SDL_SetWindowBordered(m.window, SDL_FALSE);
    SDL_SetWindowPosition(m.window, display.x, display.y);
    SDL_SetWindowSize(m.window, display.w, display.h);
    m.fullscreenByHand = true;
    return true;
}

void SdlBackend::Impl::UpdateViewport() {
    auto& m = *this;
    SDL_GetWindowSize(m.window, &m.windowW, &m.windowH);
    if (SDL_GetRendererOutputSize(m.renderer, &m.drawableW, &m.drawableH) != 0) {
        m.drawableW = m.windowW;
        m.drawableH = m.windowH;
    }
    // The game draws on the whole window, whatever its shape: the scenes' backdrops fill it and
    // their interfaces keep to the safe area.
    m.viewport = {0, 0, std::max(m.drawableW, 1), std::max(m.drawableH, 1)};
    const Insets page = PageInsets(static_cast<float>(m.drawableH) / static_cast<float>(std::max(m.windowH, 1)));
    SetScreenViewport(m.viewport.width, m.viewport.height, std::max(options->safeAreaTop, page.top),
                      std::max(options->safeAreaBottom, page.bottom), page.left, page.right);
}

void SdlBackend::Impl::HandleEvent(const SDL_Event& e) {
    auto& m = *this;
    switch (e.type) {
    case SDL_QUIT:
        Application::Quit();
        break;
    case SDL_WINDOWEVENT:
        redrawNeeded = true;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SetFocused(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: Application::SetFocused(false); break;
        // A hidden window (in a page: the tab put in the background) has lost the player as
        // surely as one without focus: the game pauses the same way.
        case SDL_WINDOWEVENT_HIDDEN: Application::SetFocused(false); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            m.minimized = true;
            Application::SetMinimized(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            m.minimized = false;
            Application::SetMinimized(false);
            m.UpdateViewport();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            m.UpdateViewport();
            break;
        default: break;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        bool down = e.type == SDL_KEYDOWN;
        if (down && e.key.repeat) break;
        Key k = MapKey(e.key.keysym.sym);
        if (down && k == Key::F11) Screen::fullScreen = !Screen::fullScreen;
        if (down && k == Key::F3) DebugOverlay::enabled = !DebugOverlay::enabled;
        if (k != Key::None) Input::InjectKey(k, down);
        break;
    }
    case SDL_TEXTINPUT:
        Input::InjectText(e.text.text);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::InjectMousePosition(m.MapWindowPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int b = MapButton(e.button.button);
        if (b < 0) break;
        Input::InjectMousePosition(m.MapWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        Input::InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        float dx = e.wheel.preciseX, dy = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) { dx = -dx; dy = -dy; }
        Input::InjectScroll({dx, dy});
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // A real touch screen: the mouse no longer stands in for a finger.
        Input::hasTouchScreen = true;
        Input::fingerReported = true;
        // Touch coordinates are normalised to the window.
        Vector2 pos = m.MapWindowPoint(e.tfinger.x * static_cast<float>(m.windowW),
                                       e.tfinger.y * static_cast<float>(m.windowH));
        float pressure = e.tfinger.pressure > 0 ? e.tfinger.pressure : 1.0f;
        if (e.type == SDL_FINGERDOWN) {
            Input::InjectTouchBegan(m.FingerFor(e.tfinger.fingerId, true), pos, pressure);
        } else if (e.type == SDL_FINGERMOTION) {
            Input::InjectTouchMoved(m.FingerFor(e.tfinger.fingerId, true), pos, pressure);
        } else {
            int id = m.FingerFor(e.tfinger.fingerId, false);
            if (id >= 0) {
                Input::InjectTouchEnded(id, pos);
                m.fingers.erase(e.tfinger.fingerId);
            }
        }
        break;
    }
    default:
        break;
    }
}

int SdlBackend::IdleWaitMilliseconds(int unchangedFrames, float timeScale) {
    if (timeScale <= 0) return unchangedFrames >= 2 ? 500 : 0;
    return unchangedFrames >= 30 ? 100 : 0;
}

int SdlBackend::presentedFrames() const { return impl_->presented; }

float SdlBackend::BeginFrame() {
    auto& m = *impl_;
    SDL_Event e;
    // Nothing on screen has changed for a while: sleep until an event or the timeout, in short
    // slices so that a stop signal is still heard at once (not in a page: see kFramesMayWait).
    const int idle = kFramesMayWait ? IdleWaitMilliseconds(m.unchangedFrames, Time::scale) : 0;
    if (idle > 0 && !m.minimized) {
        const Uint32 start = SDL_GetTicks();
        for (;;) {
            const Uint32 waited = SDL_GetTicks() - start;
            if (Application::quitRequested() || waited >= static_cast<Uint32>(idle)) break;
            if (SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<Uint32>(100, idle - waited)))) break;
        }
    }
    double now = m.Now();
    float dt = m.lastCounter == 0 ? 0.0f : static_cast<float>(now - static_cast<double>(m.lastCounter) / m.frequency);
    BeginDrawFrame();
    Input::BeginFrame(dt);
    bool anyEvent = false;
    while (SDL_PollEvent(&e)) {
        anyEvent = true;
        m.HandleEvent(e);
    }
    // What input starts may show a frame later: keep drawing for a little while after it.
    if (anyEvent) m.unchangedFrames = 0;
    if (kFramesMayWait && m.minimized && !Application::quitRequested()) {
        // No game time passes while minimised: sleep on the event queue, then start afresh.
        while (m.minimized && !Application::quitRequested()) {
            if (SDL_WaitEventTimeout(&e, 500)) m.HandleEvent(e);
        }
        now = m.Now();
        dt = 0;
        m.nextDeadline = 0;
    }
    m.lastCounter = static_cast<Uint64>(now * m.frequency);
    return dt;
}

void SdlBackend::EndFrame() {
    auto& m = *impl_;
    if (Screen::fullScreen != m.fullscreenApplied) {
        // What the window really is now, also when the change could not be made.
        m.fullscreenApplied = m.SetFullscreen(Screen::fullScreen);
        Screen::fullScreen = m.fullscreenApplied;
        m.UpdateViewport();
        m.redrawNeeded = true;
    }
    bool wantVsync = Time::vsync > 0;
    if (wantVsync != m.vsyncApplied) {
        m.vsyncApplied = wantVsync;
#if SDL_VERSION_ATLEAST(2, 0, 18)
        SDL_RenderSetVSync(m.renderer, wantVsync ? 1 : 0);
#endif
    }

    // Whole-step game frames come at the step's rate: the display shows the picture between the
    // last two, so it moves on every display frame.
    FrameBlend::Compose(DrawList::Current());
    Color bg(0, 0, 0, 1);
    if (Camera* cam = Camera::Primary()) bg = cam->clearColor;
    const uint64_t digest =
        DigestFrame(DrawList::Current(), bg, m.viewport.x, m.viewport.y, m.viewport.width, m.viewport.height);
    if (digest == m.shownDigest && !m.redrawNeeded) {
        // The same picture as on screen: no drawing, no present.
        ++m.unchangedFrames;
    } else {
        m.unchangedFrames = 0;
        m.shownDigest = digest;
        m.redrawNeeded = false;
        // The camera's background under the whole window (unless a picture covers it), the
        // frame's draw list over it. SDL's renderer rewrites the position of every finger event,
        // as it is queued, relative to its viewport of the moment: the viewport is the whole
        // window, so finger positions stay relative to the window like the mouse's.
        m.draw->PrepareWindow(DrawList::Current(), m.viewport.x, m.viewport.y, m.viewport.width, m.viewport.height, bg);
        m.draw->Render(DrawList::Current());
        SDL_RenderPresent(m.renderer);
        ++m.presented;
    }

    // Pacing. With vsync the present above waits for the display; the timer below catches
    // drivers whose present does not block (software renderers, Xvfb) and frames not presented,
    // and holds the rate to Time::targetFps when one is set. A page's frames are paced by the
    // browser.
    if (!kFramesMayWait) return;
    double period = FramePeriod(wantVsync, Time::targetFps, Screen::refreshRate);
    double now = m.Now();
    if (m.nextDeadline <= 0 || now - m.nextDeadline > period) m.nextDeadline = now;  // after a stall
    m.nextDeadline += period;
    double wait = m.nextDeadline - now;
    if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
}

double SdlBackend::FramePeriod(bool vsync, int targetFps, int refreshRate) {
    // 1.25 × the display rate with vsync, so the guard never makes a working vsync miss a vblank.
    double fps = targetFps > 0 ? targetFps : vsync ? refreshRate * 1.25 : refreshRate;
    if (!(fps > 0)) fps = 60;
    return 1.0 / fps;
}

bool SdlBackend::Close() {
    auto& m = *impl_;
    if (m.audioOpen) {
        AudioDevice::Close();
        m.audioOpen = false;
    }
    m.draw.reset();
    if (m.renderer) SDL_DestroyRenderer(m.renderer);
    m.renderer = nullptr;
    if (m.window) SDL_DestroyWindow(m.window);
    m.window = nullptr;
    if (m.videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    m.videoInit = false;
    return true;
}

}  // namespace hs
