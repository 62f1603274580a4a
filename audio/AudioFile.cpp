/*
 * Turns each named cue into a call on the audio system that exists at that moment. The cues ask
 * AudioSystem() for it at each call and do nothing on null, so no pointer is kept here that could
 * outlive a destroyed system. Clips reach the channels in three ways: from a slot of the
 * configuration, by a resource path loaded during the call, or by a name the audio system looks up
 * in its own dictionary.
 */
#include "audio/AudioFile.h"

#include "audio/AudioSystem.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace hs::audio {

namespace {
bool warnedMissing = false;
}

audio::AudioSystem* AudioFile::AudioSystem() {
    audio::AudioSystem* a = audio::AudioSystem::Instance;
    if (a) {
        warnedMissing = false;
    } else if (!warnedMissing) {
        warnedMissing = true;
        hs::Log::Warning("AudioFile: 没有音频系统 (AudioSystem), 音效不播放");
    }
    return a;
}

// The pointer leads into the audio system itself, so it is valid only while that object lives; ask
// again rather than store it.
const audio::AudioConfig* AudioFile::AudioConfig() {
    audio::AudioSystem* a = AudioSystem();
    return a ? &a->AudioConfig : nullptr;
}

// Compares names, not clip objects, and asks only what the channel holds: music that is paused or
// fading out still counts until the stop has cleared the clip.
bool AudioFile::正在播放音乐(const std::string& clipName) {
    audio::AudioSystem* a = AudioSystem();
    auto clip = a ? a->CurrentMusic() : nullptr;
    return clip && clip->name() == clipName;
}

void AudioFile::停止音乐音效() {
    停止音乐();
    停止音效();
}

void AudioFile::停止音乐() {
    if (auto* a = AudioSystem()) a->StopMusic(0);
}

void AudioFile::停止音效() {
    if (auto* a = AudioSystem()) a->StopSFX(0);
}

void AudioFile::播放登录界面音乐() {
    if (auto* a = AudioSystem()) a->PlayMusic(a->AudioConfig.登录界面bgm);
}

void AudioFile::播放主界面音乐() {
    if (auto* a = AudioSystem()) a->PlayMusic(a->AudioConfig.主界面bgm);
}

void AudioFile::播放游戏界面音乐() {
    if (auto* a = AudioSystem()) a->PlayMusic(a->AudioConfig.游戏界面bgm);
}

void AudioFile::房子堆叠音效() {
    if (auto* a = AudioSystem()) a->PlaySFX(a->AudioConfig.房子落地sfx);
}

namespace {
void PlayPath(audio::AudioSystem& a, const std::string& path) {
    auto clip = hs::Resources::TryLoad<hs::AudioClip>(path);
    // Stops here because the path is known only here; PlaySFX would warn about a null clip without
    // saying which.
    if (!clip) {
        hs::Log::Warning("SFX音效未找到: " + path);
        return;
    }
    a.PlaySFX(clip);
}
}  // namespace

void AudioFile::地基落地音效() {
    if (auto* a = AudioSystem()) a->PlaySFX(a->AudioConfig.房子落地sfx);
}

void AudioFile::连击中断音效() {
    if (auto* a = AudioSystem()) PlayPath(*a, "Audios/SFX/连击中断");
}

void AudioFile::新纪录音效() {
    if (auto* a = AudioSystem()) PlayPath(*a, "Audios/SFX/新纪录");
}

void AudioFile::完美落地音效(int32_t v) {
    auto* a = AudioSystem();
    if (!a) return;
    // The number becomes part of the path: 3 loads "Audios/SFX/完美_3".
    const std::string path = "Audios/SFX/完美_" + std::to_string(v);
    auto clip = hs::Resources::TryLoad<hs::AudioClip>(path);
    if (!clip) {
        hs::Log::Warning("SFX音效未找到: " + path);
        return;
    }
    a->PlaySFX(clip);
}

namespace {
// The end of a game is rare enough to say which sound it played.
void PlayEnding(audio::AudioSystem& a, const std::shared_ptr<hs::AudioClip>& clip, const char* cue) {
    // An empty slot has no name to log; the null still goes on to PlaySFX, which warns and plays
    // nothing.
    if (clip) hs::Log::Info(std::string(cue) + ": " + clip->name());
    a.PlaySFX(clip);
}
}  // namespace

void AudioFile::游戏胜利音效() {
    if (auto* a = AudioSystem()) PlayEnding(*a, a->AudioConfig.游戏胜利sfx, "游戏胜利音效");
}

void AudioFile::游戏失败音效() {
    if (auto* a = AudioSystem()) PlayEnding(*a, a->AudioConfig.游戏失败sfx, "游戏失败音效");
}

void AudioFile::点击游戏开始() {
    if (auto* a = AudioSystem()) a->PlayUI(a->AudioConfig.开始游戏UI);
}

void AudioFile::鼠标点击音效() {
    if (auto* a = AudioSystem()) a->PlayUI(a->AudioConfig.按钮点击UI);
}

void AudioFile::鼠标悬停音效() {
    // This constant is a name ("yx1"), not a clip, so the call takes the by-name PlayUI and needs
    // an effect clip registered under it.
    if (auto* a = AudioSystem()) a->PlayUI(鼠标悬停_经过);
}

void AudioFile::暂停游戏声音() {
    if (auto* a = AudioSystem()) a->暂停声音(true);
}

void AudioFile::继续游戏声音() {
    if (auto* a = AudioSystem()) a->暂停声音(false);
}

}  // namespace hs::audio
