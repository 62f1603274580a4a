// LoadPlane: the one loading screen, a child of the global object, so it stays on screen while
// the old scene is replaced. It starts the asynchronous load, shows a random loading line with
// moving dots, and fills its bar by at most one percent per physics step, never ahead of the real
// progress; at 100 it hides. The bar therefore takes at least 100 physics steps.
//
// Only one load runs at a time: a load asked for while the screen shows waits for the bar to
// fill and then starts (the latest ask wins; asking again for the scene being loaded, until its
// bar is full, changes nothing), each with a warning. Every load begins with
// Global::场景加载开始, on which the music and the effects stop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "util/AliveTime.h"

namespace hs {
class Image;
class Slider;
class SceneLoad;
}  // namespace hs

namespace hs::shell {
class Ellipsis;

class LoadPlane : public hs::Component {
public:
    static inline LoadPlane* Instance = nullptr;

    /// The picture behind the bar; scene content, no behaviour reads it.
    hs::Ref<hs::Image> 加载图;
    /// Shows the loading line.
    hs::Ref<shell::Ellipsis> 加载提示;
    /// Covers 0 to 100 in whole steps.
    hs::Ref<hs::Slider> 加载进度条;
    /// Paces the bar: its interval callback runs once in every physics step.
    hs::util::AliveTime AliveTime;

    /// Starts loading `sceneName` (see the header comment for a load already running).
    void 加载场景(const std::string& sceneName);

    /// The percentage shown.
    int32_t 加载进度() const { return sliderVale; }
    /// Whether a load is under way (from the ask until the bar is full).
    bool 正在加载() const { return 开始加载; }
    /// The scene being loaded.
    const std::string& 目标() const { return 目标场景; }

    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnStep() override;

private:
    void 开始(const std::string& sceneName);
    void set_加载进度(int32_t v);
    int32_t 实际加载进度() const;
    void 加载进度变化();
    void 加载完成();

    bool 实际加载完成 = false;
    int32_t sliderVale = 0;
    std::string 目标场景;
    bool 开始加载 = false;
    std::shared_ptr<hs::SceneLoad> Op;
    /// The load asked for while one ran; empty when none waits.
    std::string 等待场景_;
};

}  // namespace hs::shell
