// The game's sounds, synthesised by code at start-up (oscillators, envelopes, filtered noise,
// chords): interface ticks and clicks, the house landing, the crane release, six rising perfect
// chimes, the win and failure jingles and three seamless music loops. Each comes with the
// resource path the game loads it by; a clip's name is the last segment of its path.
// Pure computation, callable from any thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace hs::assets {

struct GeneratedSound {
    std::string path;  ///< "Audios/SFX/房子落地"
    std::shared_ptr<AudioClip> clip;
};

/// Every game sound, in a fixed order. Deterministic: the same samples on every call.
std::vector<GeneratedSound> GenerateGameSounds();

/// The one sound of `path` (one of GameSoundPaths), or null for any other path.
std::shared_ptr<AudioClip> GenerateGameSound(const std::string& path);

/// The paths GenerateGameSounds provides, in the same order.
const std::vector<std::string>& GameSoundPaths();

}  // namespace hs::assets
