// What the records and the save-slot controller ask of systems built on top of them: showing a
// toast. Those systems install the hook; while it is empty the toast goes to the log. (Whoever
// follows the settings listens to the settings service, persistence/Settings.h.)
#pragma once

#include <functional>
#include <string>

struct PersistenceHooks {
    /// Shows `text` as a toast for `seconds` (the game's 提示).
    static inline std::function<void(const std::string& text, float seconds)> 提示;

    static void 显示提示(const std::string& text, float seconds);
};
