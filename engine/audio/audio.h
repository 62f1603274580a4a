// Umbrella header of the audio module: clips, sources, the mixer and its groups, the listener,
// the software mixer and the WAV writer. The device header stays separate: only the platform
// backend opens it.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/wav_file.h"
