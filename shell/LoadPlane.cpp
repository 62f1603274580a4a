#include "shell/LoadPlane.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets.h"
#include "shell/Ellipsis.h"
#include "shell/Global.h"

namespace hs::shell {

void LoadPlane::OnCreate() {
    Instance = this;
    // Hidden until the first load.
    if (!开始加载) sceneObject()->SetActive(false);
}

void LoadPlane::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LoadPlane::加载场景(const std::string& sceneName) {
    if (开始加载) {
        // The scene being loaded stays "being loaded" until the bar is full, also after it has
        // arrived under the screen: asking for it again builds nothing twice.
        if (sceneName == 目标场景) {
            hs::Log::Warning("LoadPlane: " + sceneName + " is already loading; the second request is ignored", this);
            等待场景_.clear();
        } else {
            hs::Log::Warning("LoadPlane: " + 目标场景 + " is still loading; " + sceneName + " loads after it", this);
            等待场景_ = sceneName;
        }
        return;
    }
    开始(sceneName);
}

void LoadPlane::开始(const std::string& sceneName) {
    // Each load begins in silence, the one that waited its turn too: the scene under the
    // screen may have started its music while the bar filled (the audio system listens).
    Global::场景加载开始.Called(sceneName);
    目标场景 = sceneName;
    const std::vector<std::string>& lines = Global::全局配置().加载台词;
    // The line is drawn from the independent generator, so a loading screen leaves the seeded
    // game's sequence as it was.
    std::string line = lines.empty()
        ? std::string()
        : lines[static_cast<size_t>(hs::FreshRandom::Between(0, static_cast<int>(lines.size())))];
    if (加载提示) 加载提示->SetTitle(line);
    sceneObject()->SetActive(true);
    set_加载进度(0);
    AliveTime.SetInterval([this] { 加载进度变化(); }, 0.01f, 0);
    AliveTime.Start();
    Op = hs::Scenes::LoadAsync(目标场景);
    开始加载 = true;
    实际加载完成 = false;
}

void LoadPlane::set_加载进度(int32_t v) {
    sliderVale = v;
    if (加载进度条) 加载进度条->set_value(static_cast<float>(v));
}

int32_t LoadPlane::实际加载进度() const {
    if (!Op) return 0;
    // Halves to even, as every rounding of the game.
    return static_cast<int32_t>(std::nearbyint(Op->progress * 100.0f));
}

void LoadPlane::OnStep() { AliveTime.FixedUpDate(); }

void LoadPlane::加载进度变化() {
    set_加载进度(std::min(sliderVale + 1, 实际加载进度()));
    if (sliderVale >= 100) {
        AliveTime.Stop();
        加载完成();
    }
}

void LoadPlane::加载完成() {
    开始加载 = false;
    if (!等待场景_.empty()) {
        // The screen stays up for the load that waited.
        std::string next = std::move(等待场景_);
        等待场景_.clear();
        开始(next);
        return;
    }
    sceneObject()->SetActive(false);
}

void LoadPlane::OnFrame() {
    if (!开始加载 || 实际加载完成) return;
    const int32_t real = 实际加载进度();
    hs::Log::Info("实际加载进度:" + std::to_string(real), this);
    if (real >= 100) {
        实际加载完成 = true;
        hs::Log::Warning("实际场景加载完成", this);
    }
}

}  // namespace hs::shell
