// WriteWav: saves a clip, or a rendered block of the mixer, as a 16-bit PCM WAV file so a
// developer can listen to generated sounds and inspect their levels. Any thread (it touches no
// engine state); meant for tools and tests, not for the frame loop.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace hs {

/// Samples beyond full scale are clamped. False (with a message in `error`) when the file cannot
/// be written or the clip has no valid format.
bool WriteWav(const AudioClip& clip, const std::string& path, std::string* error = nullptr);
/// Interleaved samples with `channels` per frame at `frequency` frames per second.
bool WriteWav(const std::vector<float>& interleaved, int channels, int frequency, const std::string& path,
              std::string* error = nullptr);

}  // namespace hs
