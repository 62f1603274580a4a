/*
 * Builds the audio object with its three channels, applies the settings record to the mixer and
 * the mutes, and runs playback and fades. Creation has a fixed order: the clip lists are filled
 * while the component is constructed, OnCreate builds the name dictionaries from them, and the
 * settings listener follows. Play and stop requests for music, and timed stops of the other
 * channels, pass through StartFade. The arrays fades_, fadingOut_ and held_ keep the state per
 * channel, which decides whether music is left alone, brought back or started held.
 */
#include "audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/AudioFile.h"
#include "audio/SoundSourceEx.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "persistence/Settings.h"
#include "shell/Global.h"

using namespace hs::persistence;
using namespace hs::shell;

using hs::AudioClip;
using hs::AudioSource;
using hs::Log;

namespace hs::audio {

namespace {

// Reports a failed load by its path, since the play methods later see only a null clip and cannot
// tell which sound was meant.
std::shared_ptr<AudioClip> ConfigClip(const char* path) {
    auto clip = hs::Resources::TryLoad<AudioClip>(path);
    if (!clip) Log::Warning(std::string("AudioConfig: 没有音频 \"") + path + "\", 这一项不会发声");
    return clip;
}

// One name serves twice, for the child object and for the mixer group, so it must match a group of
// the mixer for the channel to be routed there.
AudioSource* MakeChannel(hs::SceneObject* parent, const char* name, hs::AudioMixer& mixer) {
    hs::SceneObject* go = hs::SceneObject::Create(name, parent->transform());
    auto* source = go->Add<AudioSource>();
    source->autoPlay = false;
    source->set_group(mixer.FindGroup(name));
    return source;
}

// %g drops trailing zeros, so 2 gives "2" and 0.5 gives "0.5", where std::to_string would give
// "2.000000".
std::string FormatSeconds(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(s));
    return buf;
}

}  // namespace

AudioConfig AudioConfig::FromResources() {
    audio::AudioConfig c;
    c.按钮点击UI = ConfigClip("Audios/UI/按钮点击");
    c.开始游戏UI = ConfigClip("Audios/UI/开始游戏");
    c.登录界面bgm = ConfigClip("Audios/music/登录界面");
    c.主界面bgm = ConfigClip("Audios/music/主界面");
    c.游戏界面bgm = ConfigClip("Audios/music/游戏界面");
    c.房子落地sfx = ConfigClip("Audios/SFX/房子落地");
    c.游戏胜利sfx = ConfigClip("Audios/SFX/胜利");
    c.游戏失败sfx = ConfigClip("Audios/SFX/失败");
    return c;
}

// ---- creation ----

AudioSystem* AudioSystem::CreateKeptAcrossLoads() {
    hs::AudioMixer& mixer = hs::AudioMixer::Default();
    hs::SceneObject* go = hs::SceneObject::Create("AudioSystem");
    hs::Scenes::KeepAcrossLoads(go);
    // The designer values are in place before the component's creation step reads them.
    AudioSource* music = MakeChannel(go, "Music", mixer);
    AudioSource* sfx = MakeChannel(go, "SFX", mixer);
    AudioSource* ui = MakeChannel(go, "UI", mixer);
    // Runs inside the component's constructor, so the clip lists are filled before OnCreate
    // registers them by name. It captures locals by reference and must not be kept beyond this
    // function.
    const std::function<void(AudioSystem&)> design = [&](AudioSystem& a) {
        a.mixer = &mixer;
        a.musicSource = hs::Ref(music);
        a.sfxSource = hs::Ref(sfx);
        a.UISource = hs::Ref(ui);
        a.AudioConfig = audio::AudioConfig::FromResources();
        a.手动添加背景音乐();
    };
    auto* self = go->Add<AudioSystem>(design);
    // When an audio system already existed, OnCreate has discarded the new one; the caller gets
    // the existing one, whose listener and volumes stay as they are.
    if (Instance != self) return Instance;
    InstallHook();
    // Created after the records were loaded (nobody listened then): apply them now.
    if (Settings::Record()) self->Init();
    return self;
}

namespace {
// The id of the current listener; 0 means none is installed.
int settingsListener = 0;
}

// The listener captures no object and looks up Instance at each change, so it keeps working when
// the audio system is replaced. A change without a `before` marks the first load and applies
// everything; with one, only the differences are applied.
void AudioSystem::InstallHook() {
    RemoveHook();
    settingsListener = Settings::Listen([](const RecordChange<::SettingData>& c) {
        if (!c.before) {
            // The records have just been loaded.
            if (Instance) Instance->Init();
            else Log::Warning("AudioSystem: 没有音频系统, 音量与静音未应用 (先创建 AudioSystem)");
        } else if (Instance) {
            Instance->ApplyChanges(c.record, *c.before);
        }
    });
}

// Clearing the id makes a repeated call harmless, which InstallHook relies on when nothing was
// installed yet.
void AudioSystem::RemoveHook() {
    if (settingsListener) Settings::Unlisten(settingsListener);
    settingsListener = 0;
}

void AudioSystem::OnCreate() {
    if (Instance && Instance != this) {
        Log::Warning("发现重复的单例 AudioSystem，已自动销毁", this);
        hs::Destroy(sceneObject());
        return;
    }
    // Set only after the duplicate check, so a second system never takes the place of the first.
    Instance = this;
    InitializeAudioDictionaries();
    // Every scene load begins in silence: the shell says when one begins, the cues stop the music
    // and the effects of whichever audio system there is then. Listened to once per program.
    static bool listening = false;
    // The handler is never removed, so the flag keeps a later audio system from adding it again.
    // It goes through the cues and therefore reaches the current system, or does nothing beyond
    // the warning when there is none.
    if (!listening) {
        listening = true;
        Global::场景加载开始.Add([] {
            AudioFile::停止音乐();
            AudioFile::停止音效();
        });
    }
}

void AudioSystem::OnDestroy() {
    // A discarded duplicate is destroyed as well; the comparison keeps it from clearing the
    // pointer to the system in use.
    if (Instance == this) Instance = nullptr;
}

void AudioSystem::InitializeAudioDictionaries() {
    // A duplicate name is a configuration fault: registration stops there, and a duplicate
    // among the music clips leaves the whole effect list out.
    auto fill = [](const std::vector<std::shared_ptr<AudioClip>>& clips,
                   std::map<std::string, std::shared_ptr<AudioClip>>& into) {
        for (const auto& clip : clips) {
            if (!clip) continue;
            // emplace does not overwrite, so the first clip keeps the name. With clips named A, B,
            // A, C, only A and B are registered.
            if (!into.emplace(clip->name(), clip).second) {
                Log::Error("AudioSystem: 音频名称重复: " + clip->name() + ", 之后的音频未注册");
                return false;
            }
        }
        return true;
    };
    if (fill(musicClips, musicDictionary)) fill(sfxClips, sfxDictionary);
}

// These lists serve the by-name calls only; the slots of AudioConfig are loaded separately. A
// change to them after OnCreate does not reach the dictionaries.
void AudioSystem::手动添加背景音乐() {
    musicClips = hs::Resources::LoadAll<AudioClip>("Audios/music");
    sfxClips = hs::Resources::LoadAll<AudioClip>("Audios/SFX");
}

// ---- volumes and mutes ----

void AudioSystem::Init() {
    Log::Info("设置系统音量");
    // Without a record the volumes and mutes stay as they are (the service says so once).
    const ::SettingData* s = Settings::Require();
    if (!s) return;
    // The record holds percentages: 50 becomes 0.5, which reaches the mixer as about −6 dB.
    SetMasterVolume(static_cast<float>(s->MainVolume) / 100.0f);
    SetMusicVolume(static_cast<float>(s->MusicVolume) / 100.0f);
    SetSFXVolume(static_cast<float>(s->SFXVolume) / 100.0f);
    SetUIVolume(static_cast<float>(s->UIVolume) / 100.0f);
    // Passing a value sets the mute to it; without an argument the call would flip the present
    // state.
    音乐静音(s->音乐静音);
    音效静音(s->音效静音);
}

void AudioSystem::ApplyChanges(const ::SettingData& now, const ::SettingData& before) {
    // Only what changed: a change of the best height leaves a mute made here (全部静音) alone.
    if (now.MainVolume != before.MainVolume) SetMasterVolume(static_cast<float>(now.MainVolume) / 100.0f);
    if (now.MusicVolume != before.MusicVolume) SetMusicVolume(static_cast<float>(now.MusicVolume) / 100.0f);
    if (now.SFXVolume != before.SFXVolume) SetSFXVolume(static_cast<float>(now.SFXVolume) / 100.0f);
    if (now.UIVolume != before.UIVolume) SetUIVolume(static_cast<float>(now.UIVolume) / 100.0f);
    if (now.音乐静音 != before.音乐静音) 音乐静音(now.音乐静音);
    if (now.音效静音 != before.音效静音) 音效静音(now.音效静音);
}

// 静音 remembers only what this method last set, not the separate mutes. If it is false while the
// music alone is muted, a call without an argument mutes everything, and the next one unmutes
// everything, the music included.
void AudioSystem::全部静音(std::optional<bool> b) {
    静音 = b ? *b : !静音;
    音乐静音(静音);
    音效静音(静音);
}

void AudioSystem::音乐静音(std::optional<bool> b) {
    静音_音乐 = b ? *b : !静音_音乐;
    // The flag above is kept even when there is no source to apply it to.
    if (musicSource) musicSource->set_mute(静音_音乐);
}

void AudioSystem::音效静音(std::optional<bool> b) {
    静音_音效 = b ? *b : !静音_音效;
    if (sfxSource) sfxSource->set_mute(静音_音效);
    if (UISource) UISource->set_mute(静音_音效);
}

float AudioSystem::LinearToDecibel(float linear) { return linear > 0 ? 20.0f * std::log10(linear) : -80.0f; }

void AudioSystem::SetVolume(const char* parameter, float volume) {
    if (!mixer) {
        Log::Warning(std::string("AudioSystem: 没有混音器, 音量 ") + parameter + " 未设置", this);
        return;
    }
    if (!mixer->SetDecibels(parameter, LinearToDecibel(volume)))
        Log::Warning(std::string("AudioSystem: 混音器没有参数 ") + parameter, this);
}

// The parameter names here must exist in the mixer. Those of the three channels equal their group
// names, which GetMixerGroupVolume relies on to read the value back.
void AudioSystem::SetMasterVolume(float volume) { SetVolume("Master", volume); }
void AudioSystem::SetMusicVolume(float volume) { SetVolume("Music", volume); }
void AudioSystem::SetSFXVolume(float volume) { SetVolume("SFX", volume); }
void AudioSystem::SetUIVolume(float volume) { SetVolume("UI", volume); }

// ---- playing ----

std::shared_ptr<AudioClip> AudioSystem::CurrentMusic() const { return musicSource ? musicSource->clip() : nullptr; }

// May return null when the channel has no source; the stop methods check before they start a fade,
// and 暂停声音 checks the result.
AudioSource* AudioSystem::Source(Channel channel) const {
    return (channel == kMusic ? musicSource : channel == kSfx ? sfxSource : UISource).get();
}

void AudioSystem::StartFade(Channel channel, hs::Routine r, bool fadeOut) {
    // One fade per channel: the newest request wins. Left running, an earlier fade-out would
    // stop music asked for after it, and two fades would take turns writing the volume.
    if (fades_[channel].running()) StopRoutine(fades_[channel]);
    // Set before the routine starts, so that the reset at the end of FadeOut always comes later,
    // even with a zero fade that never waits.
    fadingOut_[channel] = fadeOut;
    fades_[channel] = StartRoutine(std::move(r));
}

// Finds only clips registered from musicClips, then hands over to the overload that takes a clip,
// where the other checks are made.
void AudioSystem::PlayMusic(const std::string& clipName, bool loop, float fadeTime) {
    auto it = musicDictionary.find(clipName);
    if (it == musicDictionary.end()) {
        Log::Warning("音乐剪辑未找到: " + clipName);
        return;
    }
    Log::Warning("播放音乐: " + clipName);
    PlayMusic(it->second, loop, fadeTime);
}

void AudioSystem::PlayMusic(std::shared_ptr<AudioClip> clip, bool loop, float fadeTime) {
    if (!clip) {
        Log::Warning("AudioSystem.PlayMusic: 没有音频, 不播放", this);
        return;
    }
    if (!musicSource) {
        Log::Warning("AudioSystem.PlayMusic: 没有音乐声道 (musicSource), 不播放", this);
        return;
    }
    // The same music asked again is left alone (held by a pause counts as playing), before any
    // running fade is touched; unless that fade is taking it out: then it stays, and comes back
    // up from where the fade-out had brought it.
    if (MusicPlaying(clip)) {
        // A fade-in that is still running is not restarted, because its flag is false. After
        // StopMusic(2), a request for the same clip half a second later finds the volume at 0.75
        // and raises it from there.
        if (fadingOut_[kMusic] && fades_[kMusic].running()) StartFade(kMusic, FadeBackIn(fadeTime));
        return;
    }
    StartFade(kMusic, CrossFadeMusic(std::move(clip), loop, fadeTime));
}

// Rises in a straight line from the present volume: from 0.75 over 2 s it is at 0.875 after one
// second. The source pointer is used across the waits, so the source must outlive the routine.
hs::Routine AudioSystem::FadeBackIn(float fadeTime) {
    AudioSource* src = musicSource.get();
    const float start = src->volume();
    Log::Info("音乐继续: " + (src->clip() ? src->clip()->name() : std::string()));
    float t = 0;
    while (t < fadeTime) {
        src->set_volume(std::clamp(start + (1 - start) * t / fadeTime, 0.0f, 1.0f));
        co_await hs::NextFrame();
        // Time stands still while the music is held, so the rest of the fade is heard after the
        // pause.
        if (!held_[kMusic]) t += hs::Time::delta;
    }
    // The loop ends without a step at exactly fadeTime, so full volume is set here; with a zero
    // fadeTime this is the only step.
    src->set_volume(1);
}

// Compares the clip object, not its name. A clip that is still set but has ended or been stopped
// does not count, so asking for it starts it again. musicSource must exist; PlayMusic checks that
// first.
bool AudioSystem::MusicPlaying(const std::shared_ptr<AudioClip>& clip) const {
    return musicSource->clip() == clip && (musicSource->isPlaying() || musicSource->isPaused());
}

// The clip is taken by value so that the routine holds its own reference across the waits.
hs::Routine AudioSystem::CrossFadeMusic(std::shared_ptr<AudioClip> newClip, bool loop, float fadeTime) {
    AudioSource* src = musicSource.get();
    if (MusicPlaying(newClip)) co_return;
    // The old music is cut at once; the two never overlap.
    if (src->isPlaying() || src->isPaused()) src->Stop();
    src->set_clip(newClip);
    src->set_loop(loop);
    src->Play();
    // Music that starts during the game's pause waits for its end.
    if (held_[kMusic]) src->Pause();
    const std::string fade = fadeTime > 0 ? ", 淡入 " + FormatSeconds(fadeTime) + " 秒" : std::string();
    Log::Info("音乐开始: " + newClip->name() + fade);
    float t = 0;
    while (t < fadeTime) {
        // The first step sets volume 0 before any wait, so the new clip does not sound a frame at
        // the old level. One second into a 2 s fade the volume is 0.5.
        src->set_volume(std::clamp(t / fadeTime, 0.0f, 1.0f));
        co_await hs::NextFrame();
        // A pause stops this clock too: held at 0.25, the volume goes on from 0.25 afterwards.
        if (!held_[kMusic]) t += hs::Time::delta;
    }
}

// Falls in a straight line from the present volume: from 0.8 over 2 s it is at 0.4 after one
// second. A zero fadeTime skips the loop, and with it the division, and goes straight to the stop.
hs::Routine AudioSystem::FadeOut(Channel channel, float fadeTime) {
    AudioSource* src = Source(channel);
    const float start = src->volume();
    float t = 0;
    while (t < fadeTime) {
        src->set_volume(start + (0 - start) * t / fadeTime);
        co_await hs::NextFrame();
        // Unlike the fade-ins, this counts on during a pause, so a stop asked for then does not
        // wait for the pause to end.
        t += hs::Time::delta;
    }
    src->Stop();
    // Without a clip, CurrentMusic returns null and MusicPlaying is false, so the same music asked
    // for later starts from the beginning.
    src->set_clip(nullptr);
    fadingOut_[channel] = false;
    // A stopped channel holds nothing: what plays on it next is not kept back by a pause.
    held_[channel] = false;
    if (channel == kMusic) {
        // Music started with no fade-in never sets the volume, so it has to be back at full here.
        src->set_volume(1);
    } else {
        // After a timed stop the next effect plays at the level from before the fade (a zero
        // fade leaves the volume as it was anyway).
        src->set_volume(start);
        Log::Warning(channel == kSfx ? "停止播放所有音效" : "停止播放所有UI音效");
    }
}

void AudioSystem::StopMusic(float fadeTime) {
    if (!musicSource) {
        Log::Warning("AudioSystem.StopMusic: 没有音乐声道 (musicSource)", this);
        return;
    }
    // Logged before the fade starts, because FadeOut clears the clip and its name with it.
    Log::Warning("停止播放音乐: " + (musicSource->clip() ? musicSource->clip()->name() : std::string()));
    StartFade(kMusic, FadeOut(kMusic, fadeTime), true);
}

void AudioSystem::PlaySFX(const std::string& clipName, float volumeScale, float pitch) {
    auto it = sfxDictionary.find(clipName);
    if (it == sfxDictionary.end()) {
        Log::Warning("SFX音效未找到: " + clipName);
        return;
    }
    PlaySFX(it->second, volumeScale, pitch);
}

void AudioSystem::PlaySFX(std::shared_ptr<AudioClip> clip, float volumeScale, float pitch) {
    if (!clip) {
        Log::Warning("AudioSystem.PlaySFX: 没有音频, 不播放", this);
        return;
    }
    if (!sfxSource) {
        Log::Warning("AudioSystem.PlaySFX: 没有音效声道 (sfxSource), 不播放 " + clip->name(), this);
        return;
    }
    // The pitch belongs to the channel, so it is set for each effect; otherwise one would inherit
    // the pitch of the effect before it.
    sfxSource->set_pitch(pitch);
    sfxSource->PlayOnce(std::move(clip), volumeScale);
}

void AudioSystem::PlaySFXAtPosition(const std::string& clipName, hs::Vector3 position, float volume) {
    auto it = sfxDictionary.find(clipName);
    if (it == sfxDictionary.end()) {
        Log::Warning("音效剪辑未找到: " + clipName);
        return;
    }
    // Does not go through sfxSource, so it works without an effects channel and leaves that
    // channel's pitch alone.
    AudioSource::PlayAt(it->second, position, volume);
}

void AudioSystem::StopSFX(float fadeTime) {
    if (sfxSource) StartFade(kSfx, FadeOut(kSfx, fadeTime), true);
}

void AudioSystem::PlayUI(const std::string& clipName, float volumeScale, float pitch) {
    auto it = sfxDictionary.find(clipName);
    if (it == sfxDictionary.end()) {
        Log::Warning("UI音效未找到: " + clipName);
        return;
    }
    PlayUI(it->second, volumeScale, pitch);
}

void AudioSystem::PlayUI(std::shared_ptr<AudioClip> clip, float volumeScale, float pitch) {
    if (!clip) {
        Log::Warning("AudioSystem.PlayUI: 没有音频, 不播放", this);
        return;
    }
    if (!UISource) {
        Log::Warning("AudioSystem.PlayUI: 没有UI声道 (UISource), 不播放 " + clip->name(), this);
        return;
    }
    UISource->set_pitch(pitch);
    UISource->PlayOnce(std::move(clip), volumeScale);
}

void AudioSystem::StopUI(float fadeTime) {
    if (UISource) StartFade(kUi, FadeOut(kUi, fadeTime), true);
}

// ---- the game's pause ----

void AudioSystem::暂停声音(bool paused) {
    // One held channel is enough to count as paused. If only the effects were stopped during a
    // pause, the music is still held and the call with false still releases it.
    if (paused == 声音暂停中()) return;
    Log::Info(paused ? "暂停音乐与音效" : "继续音乐与音效");
    for (Channel c : {kMusic, kSfx}) {
        // Recorded even without a source. CrossFadeMusic reads the music flag to hold a clip that
        // starts during the pause.
        held_[c] = paused;
        AudioSource* src = Source(c);
        if (!src) continue;
        if (paused) src->Pause();
        else src->Resume();
    }
}

void AudioSystem::OnFrame() {
    if (!ShowData) return;
    // The status takes its first part from the mixer group, not from the object's name, so
    // renaming each frame does not pile up suffixes.
    for (AudioSource* s : {musicSource.get(), sfxSource.get(), UISource.get()})
        if (s) s->sceneObject()->set_name(SoundSourceEx::GetStatusName(s));
}

// ---- status ----

double SoundSourceEx::ConvertDecibelsToLinear(const AudioSource*, double decibels) {
    // The inverse of LinearToDecibel above its floor: 0 dB gives 1 and −20 dB gives 0.1. The
    // source plays no part in the result.
    return std::pow(10.0, decibels / 20.0);
}

// Returns a percentage with the fraction cut off: −6 dB is about 0.501 and gives 50, while −80 dB
// gives 0. A source without a group, or a group whose volume cannot be read, gives 0 as well.
int32_t SoundSourceEx::GetMixerGroupVolume(const AudioSource* source) {
    if (!source || !source->group()) return 0;
    const hs::AudioMixerGroup* g = source->group();
    float db = 0;
    if (!g->audioMixer() || !g->audioMixer()->GetDecibels(g->name(), db)) return 0;
    return static_cast<int32_t>(ConvertDecibelsToLinear(source, db) * 100.0);
}

// Joins group, volume and clip, such as "Music_50_" followed by the clip's name. The clip part is
// left out when none is set, and a null source gives "_0".
std::string SoundSourceEx::GetStatusName(const AudioSource* source) {
    std::string name = source && source->group() ? source->group()->name() : std::string();
    name += "_" + std::to_string(GetMixerGroupVolume(source));
    if (source && source->clip()) name += "_" + source->clip()->name();
    return name;
}

}  // namespace hs::audio
