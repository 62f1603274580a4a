// GameProcess: named game events, each a single sound cue. The game flow calls the cues
// itself (the houses, the house controller and GameSystem::游戏结束); these are for code that
// speaks in game events.
#pragma once

#include <cstdint>

#include "audio/AudioFile.h"

namespace hs::game {

struct GameProcess {
    static void 进入游戏界面() { hs::audio::AudioFile::播放游戏界面音乐(); }
    static void 游戏胜利() { hs::audio::AudioFile::游戏胜利音效(); }
    static void 游戏失败() {
        hs::audio::AudioFile::停止音乐();
        hs::audio::AudioFile::游戏失败音效();
    }
    static void 房屋堆叠() { hs::audio::AudioFile::房子堆叠音效(); }
    static void 完美堆叠(int32_t num) { hs::audio::AudioFile::完美落地音效(num); }
};

}  // namespace hs::game
