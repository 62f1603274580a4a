// Internal to engine/audio: the state the audio thread reads (channels and voices) and the lock
// that guards it. Game code never includes this.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

namespace hs {

class AudioMixer;
class AudioMixerGroup;
class AudioSource;

/// What a source's voices share. Owned by the AudioSource; written on the main thread under the
/// lock, read by the audio thread.
struct AudioChannel {
    float volume = 1;
    float pitch = 1;
    bool mute = false;
    bool loop = false;
    bool paused = false;
    AudioMixerGroup* group = nullptr;
};

struct Voice {
    AudioChannel* channel = nullptr;
    std::shared_ptr<AudioClip> clip;  // keeps the samples alive while they play
    double position = 0;              // in clip frames
    float scale = 1;                  // one-shot volume scale
    bool main = false;                // started by Play (loops with the channel), not a one-shot
    bool finished = false;            // set by the renderer; the main thread removes the voice
};

namespace audio_internal {

/// Taken around every change of what the renderer reads. A no-op without a device.
class Lock {
public:
    Lock();
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
};

using LockFn = void (*)(void* user);
/// The device installs its lock here while it is open (nullptr functions remove it).
void SetDeviceLock(LockFn lock, LockFn unlock, void* user);
bool DeviceAttached();
/// The device's rate wins over SetSampleRate while it is open.
void SetDeviceRate(int rate);

// All below: call with the Lock held.
std::vector<Voice>& Voices();
void AddVoice(Voice v);
/// Removes every voice of `ch` (only the main one when mainOnly).
void RemoveVoices(const AudioChannel* ch, bool mainOnly);
Voice* MainVoice(const AudioChannel* ch);
bool AnySounding(const AudioChannel* ch);

/// Main thread: PlayAt's sources, destroyed once they stop.
void TrackTemporary(AudioSource* s);
/// Main thread, from ~AudioMixer: voices routed to its groups lose their group.
void DetachMixer(const AudioMixer* m);
void RegisterChannel(AudioChannel* ch);
void UnregisterChannel(AudioChannel* ch);

}  // namespace audio_internal
}  // namespace hs
