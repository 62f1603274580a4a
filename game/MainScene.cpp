/*
 * Wires the menu's start button, starts the menu music and shows the stored best height. A press
 * sets the chosen level to 0 and then loads the game scene through Global.
 */
#include "game/MainScene.h"

#include "audio/AudioFile.h"
#include "engine/ui/text.h"
#include "game/GameSystem.h"
#include "game/Levels.h"
#include "persistence/Settings.h"
#include "shell/Global.h"
#include "toolkit/EffectButton.h"

using namespace hs::persistence;
using namespace hs::shell;
using namespace hs::audio;

namespace hs::game {

std::string MainScene::纪录文本(float best) { return "吉尼斯纪录:  " + 常规格式(best) + "m"; }

void MainScene::OnCreate() { Instance = this; }

void MainScene::OnDestroy() {
    // If another menu has registered itself in the meantime, its pointer must stay.
    if (Instance == this) Instance = nullptr;
}

void MainScene::OnStart() {
    if (Button_开始游戏) {
        Button_开始游戏->Audio = [] { AudioFile::点击游戏开始(); };
        // The start button plays the endless game, whatever level was chosen before.
        Button_开始游戏->ClickFun = [this] {
            // Set before the load, because the game scene reads it when it is built.
            关卡选择::待玩关卡 = 0;
            开始游戏();
        };
    }
    AudioFile::播放主界面音乐();
    const float best = Settings::Read().最高记录;
    if (最高纪录) 最高纪录->set_text(纪录文本(best));
}

void MainScene::开始游戏() { Global::加载游戏场景(); }

}  // namespace hs::game
