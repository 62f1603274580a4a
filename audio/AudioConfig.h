// AudioConfig: the clips the audio system plays by role (button click, start game, the three
// screens' music, the house landing, the game won and lost). A slot left empty plays nothing.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"

namespace hs::audio {

struct AudioConfig {
    std::shared_ptr<hs::AudioClip> 按钮点击UI;
    std::shared_ptr<hs::AudioClip> 开始游戏UI;
    std::shared_ptr<hs::AudioClip> 登录界面bgm;
    std::shared_ptr<hs::AudioClip> 主界面bgm;
    std::shared_ptr<hs::AudioClip> 游戏界面bgm;
    std::shared_ptr<hs::AudioClip> 房子落地sfx;
    std::shared_ptr<hs::AudioClip> 游戏胜利sfx;
    std::shared_ptr<hs::AudioClip> 游戏失败sfx;

    /// The game's configuration: the generated sounds of the assets, by their resource paths
    /// ("Audios/UI/按钮点击", "Audios/music/游戏界面", ...). A path with no sound leaves its slot
    /// empty, with a warning.
    static AudioConfig FromResources();
};

}  // namespace hs::audio
