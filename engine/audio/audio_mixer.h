// AudioMixer and AudioMixerGroup: a tree of groups (Master at the root) whose volumes are exposed
// as decibel parameters by name. A source routed to a group is heard at the product of the linear
// gains of that group and all of its parents; -80 dB and below is silence. AudioMixer::Default()
// is the game's mixer: Master -> Music, SFX, UI, with the parameters "Master", "Music", "SFX" and
// "UI". Main thread only, from any frame phase (changes reach the audio thread under the device
// lock).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace hs {

class AudioMixer;

class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    AudioMixer* audioMixer() const { return mixer_; }
    AudioMixerGroup* parent() const { return parent_; }
    /// "Master/Music": the names from the root down.
    std::string path() const;
    /// This group's own gain (not its parents'), linear.
    float linearGain() const { return gain_; }
    /// The gain a source routed here gets from the mixer: this group's times all parents'.
    float EffectiveGain() const;

private:
    friend class AudioMixer;
    AudioMixerGroup(std::string name, AudioMixer* mixer, AudioMixerGroup* parent)
        : name_(std::move(name)), mixer_(mixer), parent_(parent) {}
    std::string name_;
    AudioMixer* mixer_;
    AudioMixerGroup* parent_;
    float decibels_ = 0;
    float gain_ = 1;  // read by the audio thread under the device lock
};

class AudioMixer {
public:
    /// Decibel values are kept in this range; the bottom is silence.
    static constexpr float kMinDecibels = -80.0f;
    static constexpr float kMaxDecibels = 20.0f;

    /// A mixer with only its root group, named `masterName`.
    explicit AudioMixer(std::string name = "AudioMixer", std::string masterName = "Master");
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// The game's mixer: Master -> Music, SFX, UI, each group's volume exposed under its name.
    static AudioMixer& Default();

    const std::string& name() const { return name_; }
    AudioMixerGroup* master() const { return groups_.front().get(); }
    /// Adds a group under `parent` (the master when null).
    AudioMixerGroup* AddGroup(const std::string& name, AudioMixerGroup* parent = nullptr);
    /// Exposes `group`'s volume under `parameter` (replacing an earlier use of that name).
    void ExposeVolume(const std::string& parameter, AudioMixerGroup* group);

    /// Groups whose path ("Master/Music") contains `subPath`, in creation order; "" gives all.
    std::vector<AudioMixerGroup*> FindGroups(const std::string& subPath) const;
    /// The group with exactly this name, or nullptr.
    AudioMixerGroup* FindGroup(const std::string& name) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

    /// Sets an exposed parameter in decibels (kept within kMinDecibels..kMaxDecibels; a NaN is
    /// refused with a warning and changes nothing). False when no parameter has that name.
    bool SetDecibels(const std::string& parameter, float decibels);
    /// Reads an exposed parameter; false (and `decibels` untouched) when the name is unknown.
    bool GetDecibels(const std::string& parameter, float& decibels) const;
    /// Returns an exposed parameter to 0 dB. False when the name is unknown.
    bool ResetDecibels(const std::string& parameter);
    /// Every exposed parameter back to 0 dB (engine resets between tests use this).
    void ClearAll();

    /// 10^(dB/20), and 0 at or below kMinDecibels.
    static float DecibelsToGain(float decibels);

    /// Renders the next block of everything that plays (all mixers' sources) as interleaved
    /// stereo floats at AudioEngine::sampleRate(). Same as AudioEngine::Render.
    static std::vector<float> RenderBlock(int frames);

private:
    struct Parameter {
        std::string name;
        AudioMixerGroup* group;
    };
    const Parameter* Find(const std::string& parameter) const;

    std::string name_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Parameter> parameters_;
};

}  // namespace hs
