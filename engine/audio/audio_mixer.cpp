/*
 * Turns named decibel parameters into linear gains on a tree of groups. The groups sit in a flat
 * list, master first, and link upwards to their parents; a parameter is just a name pointing at
 * one of them. SetDecibels stores the gain under the device lock, and the engine multiplies it up
 * the tree when it works out a voice's gain.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_engine.h"
#include "engine/audio/internal/audio_internal.h"
#include "engine/core/log.h"

namespace hs {

std::string AudioMixerGroup::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

// Worked out anew for each mixed block, so a change to a parent reaches sounds already playing.
// Two groups at -20 dB each, gain 0.1, give 0.01.
float AudioMixerGroup::EffectiveGain() const {
    float g = 1;
    for (const AudioMixerGroup* p = this; p; p = p->parent_) g *= p->gain_;
    return g;
}

AudioMixer::AudioMixer(std::string name, std::string masterName) : name_(std::move(name)) {
    groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(std::move(masterName), this, nullptr)));
}

// Runs while groups_ is still alive, because DetachMixer reads each routed channel's group to find
// its mixer before nulling the route.
AudioMixer::~AudioMixer() { audio_internal::DetachMixer(this); }

AudioMixer& AudioMixer::Default() {
    static AudioMixer* mixer = [] {
        // Never destroyed: sources in objects that outlive main() may still name its groups.
        auto* m = new AudioMixer("AudioMixer", "Master");
        m->ExposeVolume("Master", m->master());
        for (const char* g : {"Music", "SFX", "UI"}) m->ExposeVolume(g, m->AddGroup(g));
        return m;
    }();
    AudioEngine::EnsureHooks();
    return *mixer;
}

// A foreign parent is logged and replaced by the master, so a group is made either way. The list
// holds pointers, so earlier groups keep their address as it grows.
AudioMixerGroup* AudioMixer::AddGroup(const std::string& name, AudioMixerGroup* parent) {
    if (parent && parent->mixer_ != this) {
        Log::Error("AudioMixer::AddGroup: the parent group '" + parent->name() + "' belongs to another mixer");
        parent = nullptr;
    }
    groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(name, this, parent ? parent : master())));
    return groups_.back().get();
}

void AudioMixer::ExposeVolume(const std::string& parameter, AudioMixerGroup* group) {
    if (!group || group->mixer_ != this) {
        Log::Error("AudioMixer::ExposeVolume: '" + parameter + "' needs a group of this mixer");
        return;
    }
    for (auto& p : parameters_)
        if (p.name == parameter) {
            p.group = group;
            return;
        }
    parameters_.push_back({parameter, group});
}

std::vector<AudioMixerGroup*> AudioMixer::FindGroups(const std::string& subPath) const {
    std::vector<AudioMixerGroup*> out;
    for (auto& g : groups_)
        if (g->path().find(subPath) != std::string::npos) out.push_back(g.get());
    return out;
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) const {
    for (auto& g : groups_)
        if (g->name() == name) return g.get();
    return nullptr;
}

const AudioMixer::Parameter* AudioMixer::Find(const std::string& parameter) const {
    for (auto& p : parameters_)
        if (p.name == parameter) return &p;
    return nullptr;
}

float AudioMixer::DecibelsToGain(float db) {
    // Written as a negation so that NaN also ends in silence. 20 dB gives 10, 0 dB gives 1, and
    // -80 dB gives exactly 0 instead of 0.0001.
    if (!(db > kMinDecibels)) return 0;
    return std::pow(10.0f, db / 20.0f);
}

bool AudioMixer::SetDecibels(const std::string& parameter, float db) {
    const Parameter* p = Find(parameter);
    if (!p) return false;
    if (std::isnan(db)) {
        Log::Warning("AudioMixer::SetDecibels: '" + parameter + "' was given NaN decibels; kept as it was");
        return true;
    }
    db = std::clamp(db, kMinDecibels, kMaxDecibels);
    audio_internal::Lock lock;
    p->group->decibels_ = db;
    p->group->gain_ = DecibelsToGain(db);
    return true;
}

bool AudioMixer::GetDecibels(const std::string& parameter, float& db) const {
    const Parameter* p = Find(parameter);
    if (!p) return false;
    db = p->group->decibels_;
    return true;
}

bool AudioMixer::ResetDecibels(const std::string& parameter) { return SetDecibels(parameter, 0); }

// Goes through groups, not parameters, so a group whose parameter name was moved to another one is
// reset as well.
void AudioMixer::ClearAll() {
    audio_internal::Lock lock;
    for (auto& g : groups_) {
        g->decibels_ = 0;
        g->gain_ = 1;
    }
}

std::vector<float> AudioMixer::RenderBlock(int frames) { return AudioEngine::Render(frames); }

}  // namespace hs
