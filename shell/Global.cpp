#include "shell/Global.h"

#include "engine/core/scene.h"
#include "shell/GameDataSystem.h"
#include "shell/LoadPlane.h"

namespace hs::shell {

std::function<void()> Global::加载主场景 = [] { 加载(LoadScene::主场景); };
std::function<void()> Global::加载游戏场景 = [] { 加载(LoadScene::游戏场景); };

const BasicConfig& Global::全局配置() { return GameDataSystem::全局配置(); }

void Global::OnCreate() {
    注册单例();
    // Kept also when the step above has just scheduled a duplicate for destruction: it then goes
    // from the kept scene at the end of the frame, and the first one stays.
    hs::Scenes::KeepAcrossLoads(sceneObject());
    手机模式 = 全局配置().游戏模式 == shell::游戏模式::手机模式;
}

void Global::加载(const std::string& sceneName) { Instance()->加载场景(sceneName); }

void Global::加载场景(const std::string& sceneName) {
    if (!LoadPlane) {
        // A global object made on demand has no loading screen: the scene still changes.
        hs::Log::Warning("Global: no loading screen; " + sceneName + " loads without one", this);
        场景加载开始.Called(sceneName);
        hs::Scenes::Load(sceneName);
        return;
    }
    // The loading screen raises 场景加载开始 as each load begins: a request it ignores (the scene
    // already loading) or keeps for later leaves the sound of the scene under it alone until then.
    LoadPlane->加载场景(sceneName);
}

}  // namespace hs::shell
