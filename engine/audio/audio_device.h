// AudioDevice: the sound card. Open() starts SDL's audio thread, whose callback only pulls
// blocks from the AudioEngine; every change the game makes reaches it under the device lock.
// When no device can be opened (no sound card, a dummy driver) one warning is logged and the
// game runs silent on the headless clock. Main thread only; the platform backend opens it at
// start-up and closes it at exit.
#pragma once

#include <string>

namespace hs {

/// What Open asks of the device.
struct AudioDeviceSettings {
    /// Frames per second asked for; the device may give another rate, which the mixer adopts.
    int sampleRate = 48000;
    /// Frames per callback: lower means less delay, higher fewer underruns.
    int bufferFrames = 1024;
};

class AudioDevice {
public:
    /// Opens the default output as float32 stereo. False (with a message in `error`, and the
    /// first failure logged as a warning) when there is none.
    static bool Open(const AudioDeviceSettings& settings = {}, std::string* error = nullptr);
    static void Close();
    static bool isOpen();
    /// The rate the open device plays at (0 when closed).
    static int sampleRate();
};

}  // namespace hs
