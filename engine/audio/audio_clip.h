// AudioClip: a named block of float samples, interleaved by channel, at a sample rate.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace hs {

class AudioClip {
public:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
        : name_(std::move(name)), channels_(channels), frequency_(frequency), samples_(std::move(samples)) {}
    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return frequency_; }
    /// Frames (samples per channel).
    int frames() const { return channels_ > 0 ? static_cast<int>(samples_.size()) / channels_ : 0; }
    float length() const { return frequency_ > 0 ? static_cast<float>(frames()) / frequency_ : 0; }
    const std::vector<float>& samples() const { return samples_; }

private:
    std::string name_;
    int channels_;
    int frequency_;
    std::vector<float> samples_;
};

}  // namespace hs
