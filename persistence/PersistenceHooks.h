// What the records and the save-slot controller ask of systems built on top of them: showing a
// toast, and starting the audio system once the settings are loaded. Those systems install the
// hooks; while a hook is empty the toast goes to the log and the audio start is skipped.
#pragma once

#include <functional>
#include <string>

struct PersistenceHooks {
    /// Shows `text` as a toast for `seconds` (the game's 提示).
    static inline std::function<void(const std::string& text, float seconds)> 提示;
    /// The audio system's initialisation, called right after the records are loaded.
    static inline std::function<void()> 初始化音频;

    static void 显示提示(const std::string& text, float seconds);
};
