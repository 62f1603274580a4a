// GlobalSystem: hides debugging objects in a release build.
#pragma once

#include <cstdint>

namespace hs {
class SceneObject;
}

namespace hs::game {

enum class 打包环境类型 : int32_t { 开发 = 0, 测试 = 1, 正式 = 2 };

struct GlobalSystem {
    /// The build environment. The global configuration asset sets it once it exists; a build
    /// for players is a release build, so that is the default.
    static inline 打包环境类型 打包环境 = 打包环境类型::正式;
    /// Deactivates `self` in a release build; otherwise nothing.
    static void 正式环境隐藏(hs::SceneObject* self);
};

}  // namespace hs::game
