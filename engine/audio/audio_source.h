// AudioSource: a component that plays clips through the software mixer. It plays one clip of
// its own (Play/Stop/Pause, optionally looping) and any number of one-shots over it; volume,
// pitch, mute and the output group act on all of them at once, including sounds already playing.
// A source that leaves the active hierarchy, or is destroyed, stops everything it plays.
// Main thread only, any frame phase; Play and PlayOnce start sounding at the next block the
// mixer renders.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hs {

class AudioMixerGroup;
struct AudioChannel;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;
    bool WantsLifecycle() const override { return false; }

    /// The clip Play plays. Assigning another clip stops what Play started (one-shots go on).
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void set_clip(std::shared_ptr<AudioClip> c);
    /// Whether Play's clip starts over at its end (read live: turning it off lets the clip end).
    bool loop() const;
    void set_loop(bool on);
    /// Linear gain 0..1 (default 1).
    float volume() const;
    void set_volume(float v);
    /// Playback speed and pitch factor, 0..3 (default 1; 2 plays an octave up in half the time).
    /// Reversed playback is not supported: negative values count as 0, which holds the sound.
    float pitch() const;
    void set_pitch(float p);
    /// A muted source keeps playing in silence.
    bool mute() const;
    void set_mute(bool on);
    /// Plays the clip when the source becomes active (default true).
    bool autoPlay = true;
    /// Kept for scenes that set it; the game is 2D and every source is heard flat.
    float spatialBlend = 0;
    /// The group the source plays through; null bypasses the mixer (full gain).
    AudioMixerGroup* group() const;
    void set_group(AudioMixerGroup* g);

    /// Plays the clip from its start (restarting it if it played). Logs a warning and does
    /// nothing on a disabled source or an inactive object; does nothing without a clip.
    void Play();
    /// Stops Play's clip and every one-shot of this source.
    void Stop();
    /// Holds everything this source plays where it is; Resume resumes.
    void Pause();
    void Resume();
    /// True while Play's clip or any one-shot sounds (false while paused).
    bool isPlaying() const;
    /// True while Pause holds something this source plays (false once it ended or was stopped).
    bool isPaused() const;
    /// Position of Play's clip in seconds (0 when it does not play). Setting it seeks.
    float time() const;
    void set_time(float seconds);

    /// Plays `c` once over whatever plays here, at volume × `volumeScale`.
    void PlayOnce(std::shared_ptr<AudioClip> c, float volumeScale = 1);
    /// Plays `c` once at `position` through a temporary object ("one-shot sound") that is
    /// destroyed when the clip ends. The sound bypasses the mixer groups. Returns its source, or
    /// nullptr when `c` is null or empty.
    static AudioSource* PlayAt(std::shared_ptr<AudioClip> c, Vector3 position, float volume = 1);

    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class AudioEngine;
    /// Whether anything of this source still sounds or is held by a pause.
    bool HasVoices() const;
    bool CanPlay(const char* what) const;
    std::shared_ptr<AudioClip> clip_;
    std::unique_ptr<AudioChannel> channel_;
};

}  // namespace hs
