// AudioClip: a named block of float samples, interleaved by channel, at a sample rate. A clip may
// be named before its samples exist (they are being made on a worker): the first question about
// them waits until they are there. Any thread.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

namespace hs {

class AudioClip {
public:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
        : name_(std::move(name)), channels_(channels), frequency_(frequency), samples_(std::move(samples)) {}
    /// A clip called `name` whose samples are those of the clip `made` will hold (an empty clip
    /// if it holds none).
    AudioClip(std::string name, std::shared_future<std::shared_ptr<const AudioClip>> made)
        : name_(std::move(name)), channels_(0), frequency_(0), made_(std::move(made)) {}
    const std::string& name() const { return name_; }
    int channels() const { return Body().channels_; }
    int sampleRate() const { return Body().frequency_; }
    /// Frames (samples per channel).
    int frames() const {
        const AudioClip& b = Body();
        return b.channels_ > 0 ? static_cast<int>(b.samples_.size()) / b.channels_ : 0;
    }
    float length() const {
        const int rate = sampleRate();
        return rate > 0 ? static_cast<float>(frames()) / static_cast<float>(rate) : 0;
    }
    const std::vector<float>& samples() const { return Body().samples_; }

private:
    /// The clip that holds the samples: this one, or the one being made (waited for).
    const AudioClip& Body() const {
        if (!made_.valid()) return *this;
        const std::shared_ptr<const AudioClip>& b = made_.get();
        return b ? *b : *this;
    }
    std::string name_;
    int channels_;
    int frequency_;
    std::vector<float> samples_;
    std::shared_future<std::shared_ptr<const AudioClip>> made_;
};

}  // namespace hs
