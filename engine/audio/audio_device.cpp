/*
 * Opens one SDL output device and lets its thread pull limited stereo blocks from AudioEngine. A
 * single shared state holds the device, where id 0 means closed, so Open on an open device and
 * Close on a closed one do nothing. Open settles the rate, hands the engine the device lock and
 * only then unpauses playback; Close stops the thread before taking the lock away.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>

#include <algorithm>

#include "engine/audio/audio_engine.h"
#include "engine/audio/internal/audio_internal.h"
#include "engine/core/log.h"

namespace hs {

namespace {

struct DeviceState {
    SDL_AudioDeviceID id = 0;
    int rate = 0;
    bool initialisedSubsystem = false;
    bool warned = false;
};

DeviceState& D() {
    static DeviceState d;
    return d;
}

// Runs on SDL's audio thread with the device lock already held, so it takes no lock itself. len
// counts bytes, 8 per stereo float frame: 8192 bytes make 1024 frames.
void Callback(void*, Uint8* stream, int len) {
    auto* out = reinterpret_cast<float*>(stream);
    const int frames = len / static_cast<int>(2 * sizeof(float));
    // The limiter keeps loud moments within full scale; the driver is never handed more.
    AudioEngine::RenderOutput(out, frames);
}

void LockDevice(void* user) { SDL_LockAudioDevice(static_cast<SDL_AudioDeviceID>(reinterpret_cast<uintptr_t>(user))); }
void UnlockDevice(void* user) {
    SDL_UnlockAudioDevice(static_cast<SDL_AudioDeviceID>(reinterpret_cast<uintptr_t>(user)));
}

bool Fail(const std::string& why, std::string* error) {
    auto& d = D();
    if (error) *error = why;
    // The flag is not cleared again, so repeated failures log once while each still reports its
    // reason through error.
    if (!d.warned) {
        d.warned = true;
        Log::Warning("Audio: no sound device (" + why + "); the game runs silent");
    }
    return false;
}

}  // namespace

bool AudioDevice::Open(const AudioDeviceSettings& settings, std::string* error) {
    auto& d = D();
    if (d.id) return true;
    AudioEngine::EnsureHooks();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Fail(SDL_GetError(), error);
        d.initialisedSubsystem = true;
    }
    SDL_AudioSpec want{};
    want.freq = settings.sampleRate > 0 ? settings.sampleRate : AudioEngine::kDefaultSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(std::clamp(settings.bufferFrames, 64, 8192));
    want.callback = Callback;
    SDL_AudioSpec have{};
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        std::string why = SDL_GetError();
        if (d.initialisedSubsystem) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            d.initialisedSubsystem = false;
        }
        return Fail(why.empty() ? "SDL_OpenAudioDevice failed" : why, error);
    }
    // The lock must be in place before the thread starts pulling, so the rate and the voices
    // are never read half-changed.
    AudioEngine::SetSampleRate(have.freq);
    // Comes after SetSampleRate, which refuses any change once a lock is installed. The id itself
    // travels as the pointer value.
    audio_internal::SetDeviceLock(LockDevice, UnlockDevice, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
    d.id = id;
    d.rate = have.freq;
    SDL_PauseAudioDevice(id, 0);
    return true;
}

void AudioDevice::Close() {
    auto& d = D();
    if (!d.id) return;
    SDL_CloseAudioDevice(d.id);  // joins the audio thread
    // Only once the thread is gone may the lock go. DeviceAttached then turns false, which lets
    // Update's headless clock move the voices on again.
    audio_internal::SetDeviceLock(nullptr, nullptr, nullptr);
    d.id = 0;
    d.rate = 0;
    if (d.initialisedSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        d.initialisedSubsystem = false;
    }
}

bool AudioDevice::isOpen() { return D().id != 0; }
int AudioDevice::sampleRate() { return D().rate; }

}  // namespace hs
