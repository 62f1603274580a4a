// AudioFile: the named sound cues, the only way game code plays sound. Each picks a channel of
// the audio system, a clip and the arguments: music loops and fades in over 2 s (the music
// already playing is left alone), effects and interface sounds play once at full scale. With
// no audio system every cue does nothing (one warning until one exists again).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"

namespace hs::audio {

class AudioSystem;
struct AudioConfig;

class AudioFile : public hs::Component {
public:
    bool WantsLifecycle() const override { return false; }

    /// The audio system, or null (with the warning) when there is none.
    static audio::AudioSystem* AudioSystem();
    /// Its configuration, or null when there is no audio system.
    static const audio::AudioConfig* AudioConfig();

    static constexpr const char* 登录界面 = "py1";
    static constexpr const char* 游戏界面 = "游戏界面";
    static constexpr const char* 主界面_第5到10幕 = "py3";
    static constexpr const char* 主界面_第1到4幕 = "py2";
    static constexpr const char* 问讯 = "py4";
    static constexpr const char* 查房 = "py5";
    static constexpr const char* 侧写 = "py6";
    static constexpr const char* 追踪 = "py7";
    static constexpr const char* 安抚 = "py8";
    static constexpr const char* 验尸 = "py9";
    static constexpr const char* 刑讯 = "py10";
    static constexpr const char* 鼠标悬停_经过 = "yx1";
    static constexpr const char* 鼠标点击 = "yx2";
    static constexpr const char* 小游戏胜利 = "yx3";
    static constexpr const char* 小游戏失败 = "yx4";
    static constexpr const char* 刑讯点错_扣信任度 = "yx5";
    static constexpr const char* 刑讯点对_出结果 = "yx6";
    static constexpr const char* 结算分数滚动 = "yx7";
    static constexpr const char* 问讯问到主线 = "问讯问到主线";
    static constexpr const char* 技能施放失败 = "技能施放失败";

    /// Whether the music channel holds a clip of exactly this name.
    static bool 正在播放音乐(const std::string& clipName);
    static void 停止音乐音效();
    static void 停止音乐();
    static void 停止音效();
    static void 播放登录界面音乐();
    static void 播放主界面音乐();
    static void 播放游戏界面音乐();
    static void 房子堆叠音效();
    /// Loads "Audios/SFX/完美_{v}" on every call and plays it; a number with no chime plays
    /// nothing (with a warning).
    static void 完美落地音效(int32_t v = 1);
    static void 游戏胜利音效();
    /// The first house reaching the ground: the landing sound of a house on a house.
    static void 地基落地音效();
    /// The combo lost ("Audios/SFX/连击中断").
    static void 连击中断音效();
    /// The best height passed during a game ("Audios/SFX/新纪录").
    static void 新纪录音效();
    static void 游戏失败音效();
    static void 点击游戏开始();
    static void 鼠标点击音效();
    static void 鼠标悬停音效();

    /// The game's pause: the music and the effects hold where they are (interface sounds go
    /// on); 继续游戏声音 lets them go on. Both ends of any pause of the game call these.
    static void 暂停游戏声音();
    static void 继续游戏声音();
};

}  // namespace hs::audio
