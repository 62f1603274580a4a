// Vibration: short pulses of the device's vibrator or a game controller's rumble. On the desktop
// and on devices it goes through SDL's haptic devices (a phone's vibrator, a controller's
// motors), falling back to a game controller's rumble; in the browser through the page's
// vibration call. Where nothing can vibrate (a desktop without a controller, a headless run) a
// pulse does nothing. Every pulse asked for is counted whatever the device did with it, so tests
// and headless runs can see them. Main thread only.
#pragma once

namespace hs {

struct Vibration {
    struct Request {
        float strength = 0;  ///< 0..1
        float seconds = 0;
    };

    /// Asks for a pulse of `seconds` at `strength` (clamped to 0..1, and 0..5 s). Returns
    /// whether a device took it.
    static bool Pulse(float strength, float seconds);
    /// Whether a device that vibrates was found (looked for once, on first use; a web page
    /// answers for the browser's call).
    static bool Available();

    /// Pulses asked for since the last ResetRequests, and the last one.
    static int requestCount();
    static Request lastRequest();
    static void ResetRequests();
};

}  // namespace hs
