/*
 * Resolves the configuration on each call, so an asset set later replaces the defaults.
 */
#include "shell/GameDataSystem.h"

namespace hs::shell {

const shell::BasicConfig& GameDataSystem::全局配置() {
    GameDataSystem* system = Instance();
    if (system && system->BasicConfig) return *system->BasicConfig;
    // Static, since callers receive a reference to it.
    static const shell::BasicConfig defaults;
    static bool said = false;
    if (!said) {
        hs::Log::Warning("GameDataSystem: no configuration is set; the default configuration is used");
        said = true;
    }
    return defaults;
}

}  // namespace hs::shell
