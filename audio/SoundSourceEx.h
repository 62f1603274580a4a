// SoundSourceEx: what a source's mixer group says about it, for the status display.
#pragma once

#include <cstdint>
#include <string>

namespace hs {
class AudioSource;
}

namespace hs::audio {

struct SoundSourceEx {
    /// The source's group volume in percent: 10^(dB/20) × 100 truncated (0 dB → 100, −20 dB →
    /// 10, −80 dB → 0). 0 for no source, no group, or a group whose name is not an exposed
    /// parameter of its mixer.
    static int32_t GetMixerGroupVolume(const hs::AudioSource* source);
    /// "SFX_100_房子落地": group name, group volume and, when there is one, the clip's name.
    static std::string GetStatusName(const hs::AudioSource* source);

private:
    static double ConvertDecibelsToLinear(const hs::AudioSource* source, double decibels);
};

}  // namespace hs::audio
