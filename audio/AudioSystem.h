// AudioSystem: the game's one audio object. Three channels, each a source routed to a group of
// the mixer: music ("Music"), effects ("SFX") and interface sounds ("UI"), under "Master". It
// plays music with a fade-in, effects and interface sounds once, fades channels out, mutes
// them, and sets the four group volumes (in decibels) from the settings record's percentages.
// Sounds known by name come from musicClips and sfxClips (interface sounds by name come from
// the effect clips too); sounds known by role from AudioConfig. Game code goes through the
// cues of AudioFile. It follows the settings record through the settings service: Init once the
// save-slot controller has loaded the records, and every later change of a volume or a mute.
// Each scene load begins with the music and the effects stopped (Global::场景加载开始).
// A channel runs one fade at a time: a new fade or stop on it ends the one before. The game's
// pause holds the music and the effects (暂停声音). Main thread only; the fades run as routines
// on this object, once per frame.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/AudioConfig.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace hs {
class AudioMixer;
class AudioSource;
}  // namespace hs
namespace hs::persistence {
class SettingData;
}

namespace hs::audio {

class AudioSystem : public hs::Component {
public:
    /// The first audio system created; a second one destroys its own object with a warning.
    static inline AudioSystem* Instance = nullptr;

    AudioSystem() = default;
    /// `design` sets the designer values (mixer, sources, clips, configuration) before the
    /// creation step reads them.
    explicit AudioSystem(const std::function<void(AudioSystem&)>& design) { design(*this); }

    audio::AudioConfig AudioConfig;
    hs::AudioMixer* mixer = nullptr;
    hs::Ref<hs::AudioSource> musicSource;
    hs::Ref<hs::AudioSource> sfxSource;
    hs::Ref<hs::AudioSource> UISource;
    std::vector<std::shared_ptr<hs::AudioClip>> musicClips;
    std::vector<std::shared_ptr<hs::AudioClip>> sfxClips;
    bool 静音 = false;
    bool 静音_音乐 = false;
    bool 静音_音效 = false;
    /// Each frame, names the three sources' objects after their status (group, volume, clip).
    bool ShowData = false;

    /// Makes a root object kept across scene loads carrying the audio system, its three
    /// channels on the game's mixer, the game's clips and configuration, and listens to the
    /// settings (InstallHook). Settings already loaded are applied at once.
    static AudioSystem* CreateKeptAcrossLoads();
    /// Listens to the settings service for the current audio system: Init when the records have
    /// been loaded, ApplyChanges on every change. Installing again replaces the listener.
    static void InstallHook();
    /// Stops listening (tests).
    static void RemoveHook();

    /// Applies the settings record's volumes and mutes.
    void Init();
    /// Applies the volumes and mutes that differ between `before` and `now`.
    void ApplyChanges(const hs::persistence::SettingData& now, const hs::persistence::SettingData& before);
    void 全部静音(std::optional<bool> b = std::nullopt);
    void 音乐静音(std::optional<bool> b = std::nullopt);
    /// Mutes (or unmutes) the effects and the interface channel together.
    void 音效静音(std::optional<bool> b = std::nullopt);
    /// Linear 0..1; the group receives 20·log10(v) dB, −80 dB for 0 and below.
    void SetMasterVolume(float volume);
    void SetMusicVolume(float volume);
    void SetSFXVolume(float volume);
    void SetUIVolume(float volume);

    void PlayMusic(const std::string& clipName, bool loop = true, float fadeTime = 2);
    /// Fades `clip` in on the music channel; the clip already playing there is left alone, and
    /// kept when a timed stop is fading it out (it comes back to full volume over `fadeTime`).
    void PlayMusic(std::shared_ptr<hs::AudioClip> clip, bool loop = true, float fadeTime = 2);
    void StopMusic(float fadeTime = 0);
    void PlaySFX(const std::string& clipName, float volumeScale = 1, float pitch = 1);
    void PlaySFX(std::shared_ptr<hs::AudioClip> clip, float volumeScale = 1, float pitch = 1);
    void PlaySFXAtPosition(const std::string& clipName, hs::Vector3 position, float volume = 1);
    void StopSFX(float fadeTime = 0);
    void PlayUI(const std::string& clipName, float volumeScale = 1, float pitch = 1);
    void PlayUI(std::shared_ptr<hs::AudioClip> clip, float volumeScale = 1, float pitch = 1);
    void StopUI(float fadeTime = 0);

    /// The clip the music channel holds (null when none).
    std::shared_ptr<hs::AudioClip> CurrentMusic() const;

    /// The game's pause: holds the music and the effects where they are, so they go on from
    /// the same place with 暂停声音(false); interface sounds stay live for the pause view's
    /// buttons. Music or effects started while paused wait for the end of the pause. A channel
    /// stopped while paused (a scene change stops both) is no longer held. Independent of the
    /// mutes; a repeated call changes nothing.
    void 暂停声音(bool paused);
    bool 声音暂停中() const { return held_[kMusic] || held_[kSfx]; }

    static float LinearToDecibel(float linear);

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    enum Channel { kMusic, kSfx, kUi, kChannels };
    void InitializeAudioDictionaries();
    void 手动添加背景音乐();
    void SetVolume(const char* parameter, float volume);
    hs::AudioSource* Source(Channel channel) const;
    /// Starts `r` as the fade of `channel`, ending the fade that channel had running.
    void StartFade(Channel channel, hs::Routine r, bool fadeOut = false);
    /// Whether the music channel plays `clip` (or holds it in a pause).
    bool MusicPlaying(const std::shared_ptr<hs::AudioClip>& clip) const;
    hs::Routine CrossFadeMusic(std::shared_ptr<hs::AudioClip> newClip, bool loop, float fadeTime);
    hs::Routine FadeOut(Channel channel, float fadeTime);
    /// Brings the music that a fade-out was taking away back to full volume, without a restart.
    hs::Routine FadeBackIn(float fadeTime);

    std::map<std::string, std::shared_ptr<hs::AudioClip>> musicDictionary;
    std::map<std::string, std::shared_ptr<hs::AudioClip>> sfxDictionary;
    hs::RoutineHandle fades_[kChannels];
    bool held_[kChannels] = {};
    /// Whether the running fade of a channel is a timed stop.
    bool fadingOut_[kChannels] = {};
};

}  // namespace hs::audio
