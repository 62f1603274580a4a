/*
 * Counted steps and early calls share one flag, cleared before the hook runs.
 */
#include "shell/StartScene.h"

namespace hs::shell {

void StartScene::OnStep() {
    ++i;
    if (i > 60 && b) 立即启动();
}

void StartScene::立即启动() {
    if (!b) return;
    b = false;
    场景启动();
}

}  // namespace hs::shell
