// LevelUpController: makes a level-up effect on request and clears them all. A stub for the
// levels to come: the level passed in does not change the effect yet.
#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace hs {
class Template;
}

namespace hs::game {

class LevelUpController : public hs::Component {
public:
    static inline LevelUpController* Instance = nullptr;

    /// One level-up effect; designer value.
    const hs::Template* LevelUpTemplate = nullptr;

    /// A copy of LevelUpTemplate under this object; `curLevel` is not used yet.
    void LevelUp(int32_t curLevel);
    /// Destroys every child object of this object.
    void Clear();
    void Init() {}

    void OnCreate() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

}  // namespace hs::game
