/*
 * Turns a pulse request into the browser's vibrate call or an SDL rumble, and keeps a record of
 * requests that does not depend on the outcome. Both versions of Pulse clamp their arguments, pass
 * them to Note, then try the device, so the count rises even when Pulse returns false. The SDL
 * version finds its device through Look on first use and keeps the handle in device_. The record
 * lives in plain globals without a lock, and the first pulse hooks its clearing to the engine's
 * Reset phase.
 */
#include "engine/platform/vibration.h"

#include <algorithm>
#include <cstdint>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <SDL.h>
#endif

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace hs {

namespace {
int count_ = 0;
Vibration::Request last_{};
bool hooked_ = false;

// Takes the values already clamped, so lastRequest shows what was tried, not what the caller
// passed. The hook is added on the first pulse only; until then there is nothing to clear.
void Note(float strength, float seconds) {
    if (!hooked_) {
        hooked_ = true;
        Engine::AddHook(Phase::Reset, "vibration", [] { Vibration::ResetRequests(); });
    }
    ++count_;
    last_ = {strength, seconds};
}
}  // namespace

// clang-format off
#ifdef __EMSCRIPTEN__

EM_JS(int, hs_vibrate, (int ms), {
    try {
        if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return 0;
        // The browser may refuse by returning false, which counts as not taken, just like a
        // missing call or an exception.
        return navigator.vibrate(ms) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, hs_can_vibrate, (), {
    return (typeof navigator !== "undefined" && typeof navigator.vibrate === "function") ? 1 : 0;
});

bool Vibration::Available() { return hs_can_vibrate() != 0; }

bool Vibration::Pulse(float strength, float seconds) {
    strength = std::clamp(strength, 0.0f, 1.0f);
    seconds = std::clamp(seconds, 0.0f, 5.0f);
    Note(strength, seconds);
    // The browser's call has no strength: a weaker pulse is a shorter one.
    const int ms = static_cast<int>(seconds * 1000 * (0.5f + 0.5f * strength));
    // The length runs from half to full: 1 s at strength 0.5 gives 1000 × 0.75 = 750 ms. Under 1
    // ms it truncates to 0 and the browser is not called.
    return ms > 0 && hs_vibrate(ms) != 0;
}

#else

namespace {
struct Device {
    bool looked = false;
    SDL_Haptic* haptic = nullptr;
    SDL_GameController* controller = nullptr;
};
Device device_;

// Looked for once, and only where SDL already runs (a window): a headless run starts nothing.
void Look() {
    if (device_.looked) return;
    // Set before the checks, so a search that finds nothing is not repeated either.
    device_.looked = true;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) != 0) return;
    // Stops at the first device that can play a simple rumble; the others are closed again.
    for (int i = 0; i < SDL_NumHaptics() && !device_.haptic; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            device_.haptic = h;
        } else {
            SDL_HapticClose(h);
        }
    }
    // Reached with effect only when no haptic device was kept, so at most one of the two handles
    // is set.
    for (int i = 0; i < SDL_NumJoysticks() && !device_.haptic && !device_.controller; ++i) {
        if (SDL_IsGameController(i)) device_.controller = SDL_GameControllerOpen(i);
    }
    if (device_.haptic || device_.controller)
        Log::Info(device_.haptic ? "Vibration: a haptic device" : "Vibration: a game controller's rumble");
}
}  // namespace

bool Vibration::Available() {
    Look();
    return device_.haptic || device_.controller;
}

bool Vibration::Pulse(float strength, float seconds) {
    strength = std::clamp(strength, 0.0f, 1.0f);
    seconds = std::clamp(seconds, 0.0f, 5.0f);
    Note(strength, seconds);
    Look();
    const auto ms = static_cast<uint32_t>(seconds * 1000);
    if (ms == 0 || strength <= 0) return false;
    if (device_.haptic) return SDL_HapticRumblePlay(device_.haptic, strength, ms) == 0;
    if (device_.controller) {
        // Scales 0..1 to the motors' 16-bit range: 0.5 gives 32767, 1 gives 65535. Both motors get
        // the same level.
        const auto level = static_cast<uint16_t>(strength * 0xFFFF);
        return SDL_GameControllerRumble(device_.controller, level, level, ms) == 0;
    }
    return false;
}

#endif
// clang-format on: the page's JavaScript above is kept as written

int Vibration::requestCount() { return count_; }
Vibration::Request Vibration::lastRequest() { return last_; }
void Vibration::ResetRequests() {
    count_ = 0;
    last_ = {};
}

}  // namespace hs
