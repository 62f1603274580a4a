// GameDataSystem: hands out the configuration asset to every scene. It lives on the global
// object (kept across loads), so the game scene reads the same configuration as the start scene.
#pragma once

#include <memory>

#include "shell/BasicConfig.h"
#include "shell/Singleton.h"

namespace hs::shell {

class GameDataSystem : public Singleton<GameDataSystem> {
public:
    /// The configuration asset; designer value (the program loads it at start).
    std::shared_ptr<const shell::BasicConfig> BasicConfig;

    /// The configuration of the instance. One made on demand carries none: then the defaults
    /// answer, with one warning, rather than every caller failing.
    static const shell::BasicConfig& 全局配置();
};

}  // namespace hs::shell
