/*
 * Plays clips by adding voices to the engine's shared list and steering them through one
 * AudioChannel per source. Voices point at the channel, and the mixer reads volume, pitch, mute,
 * group and pause from it as it renders, so the setters act on sounds already playing. Play keeps
 * a single main voice; PlayOnce adds overlapping ones beside it.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/internal/audio_internal.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace hs {

using audio_internal::Lock;

namespace {
// MixVoice relies on this check: it wraps positions by the frame count and reads samples without
// testing for an empty clip.
bool Playable(const std::shared_ptr<AudioClip>& c) {
    return c && c->sampleRate() > 0 && c->channels() > 0 && c->frames() > 0;
}
}  // namespace

AudioSource::AudioSource() : channel_(std::make_unique<AudioChannel>()) {
    AudioEngine::EnsureHooks();
    audio_internal::RegisterChannel(channel_.get());
}

// Voices hold the channel's address, so they must all go, under the lock, before the channel is
// freed.
AudioSource::~AudioSource() {
    {
        Lock lock;
        audio_internal::RemoveVoices(channel_.get(), false);
    }
    audio_internal::UnregisterChannel(channel_.get());
}

// Setting the same clip again leaves playback alone. A new one ends the main voice, spares
// one-shots and waits for Play.
void AudioSource::set_clip(std::shared_ptr<AudioClip> c) {
    if (c == clip_) return;
    clip_ = std::move(c);
    Lock lock;
    audio_internal::RemoveVoices(channel_.get(), true);
}

bool AudioSource::loop() const { return channel_->loop; }
void AudioSource::set_loop(bool on) {
    Lock lock;
    channel_->loop = on;
}

float AudioSource::volume() const { return channel_->volume; }
void AudioSource::set_volume(float v) {
    if (std::isnan(v)) return;
    Lock lock;
    channel_->volume = std::clamp(v, 0.0f, 1.0f);
}

float AudioSource::pitch() const { return channel_->pitch; }
void AudioSource::set_pitch(float p) {
    if (std::isnan(p)) return;
    Lock lock;
    channel_->pitch = std::clamp(p, 0.0f, 3.0f);
}

bool AudioSource::mute() const { return channel_->mute; }
void AudioSource::set_mute(bool on) {
    Lock lock;
    channel_->mute = on;
}

AudioMixerGroup* AudioSource::group() const { return channel_->group; }
void AudioSource::set_group(AudioMixerGroup* g) {
    Lock lock;
    channel_->group = g;
}

bool AudioSource::CanPlay(const char* what) const {
    if (isLive()) return true;
    Log::Warning(std::string("AudioSource::") + what +
                     ": this source is switched off or its object is inactive; nothing plays until both are on",
                 this);
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    Lock lock;
    // Restarts rather than overlaps; the old main voice ends even when the clip then proves
    // unplayable.
    audio_internal::RemoveVoices(channel_.get(), true);
    channel_->paused = false;
    if (!Playable(clip_)) return;
    Voice v;
    v.channel = channel_.get();
    v.clip = clip_;
    v.main = true;
    audio_internal::AddVoice(std::move(v));
}

void AudioSource::Stop() {
    Lock lock;
    audio_internal::RemoveVoices(channel_.get(), false);
    // A leftover pause would hold back a later PlayOnce, which does not clear the flag.
    channel_->paused = false;
}

void AudioSource::Pause() {
    Lock lock;
    channel_->paused = true;
}

void AudioSource::Resume() {
    Lock lock;
    channel_->paused = false;
}

bool AudioSource::isPlaying() const {
    Lock lock;
    return !channel_->paused && audio_internal::AnySounding(channel_.get());
}

bool AudioSource::isPaused() const {
    Lock lock;
    return channel_->paused && audio_internal::AnySounding(channel_.get());
}

bool AudioSource::HasVoices() const {
    Lock lock;
    return audio_internal::AnySounding(channel_.get());
}

float AudioSource::time() const {
    Lock lock;
    const Voice* v = audio_internal::MainVoice(channel_.get());
    if (!v || v->finished) return 0;
    return static_cast<float>(v->position / v->clip->sampleRate());
}

void AudioSource::set_time(float seconds) {
    if (!std::isfinite(seconds)) return;
    Lock lock;
    Voice* v = audio_internal::MainVoice(channel_.get());
    if (!v || v->finished) return;
    const double frames = v->clip->frames();
    // Positions count clip frames: 1.5 s at 44100 Hz is 66150. Seeking to the end or past it lands
    // on the frame count, where a loop wraps to the start and other clips finish.
    v->position = std::clamp(static_cast<double>(seconds) * v->clip->sampleRate(), 0.0, frames);
}

void AudioSource::PlayOnce(std::shared_ptr<AudioClip> c, float volumeScale) {
    if (!CanPlay("PlayOnce")) return;
    if (!Playable(c)) return;
    Voice v;
    v.channel = channel_.get();
    v.clip = std::move(c);
    // Not capped at 1, so a scale of 2 at volume 0.5 gives full gain; negatives become 0 and
    // non-finite values 1.
    v.scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f;
    Lock lock;
    audio_internal::AddVoice(std::move(v));
}

AudioSource* AudioSource::PlayAt(std::shared_ptr<AudioClip> c, Vector3 position, float volume) {
    if (!Playable(c)) return nullptr;
    SceneObject* go = SceneObject::Create("one-shot sound");
    go->transform()->set_position(position);
    auto* src = go->Add<AudioSource>();
    src->autoPlay = false;
    src->set_clip(std::move(c));
    src->set_volume(volume);
    src->Play();
    // From here Update destroys the object once its voices are gone, so the returned pointer is
    // only good until then.
    audio_internal::TrackTemporary(src);
    return src;
}

void AudioSource::OnActivate() {
    if (autoPlay && clip_) Play();
}

// Drops one-shots too; nothing resumes on reactivation, though autoPlay starts the clip afresh.
void AudioSource::OnDeactivate() { Stop(); }

}  // namespace hs
