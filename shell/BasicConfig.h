// BasicConfig: the game's configuration asset, shipped with the game as BasicConfig.json (built
// into the program) and read once at start: the input mode, the build environment, the loading
// lines and the settings kept out of code. A missing or damaged file is not fatal: every value it
// does not give well keeps its default, and one warning says what was wrong. ExcelConfig is the
// table-configuration asset type (no fields yet); LoadScene names the scenes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hs::shell {

enum class 游戏模式 : int32_t { 电脑模式 = 0, 手机模式 = 1 };
enum class 打包环境 : int32_t { 开发 = 0, 测试 = 1, 正式 = 2 };

struct BasicConfig_Base {
    int32_t Init_初始金钱 = 0;  ///< initial money; no behaviour reads it yet
};

struct BasicConfig {
    shell::游戏模式 游戏模式 = shell::游戏模式::手机模式;
    shell::打包环境 打包环境 = shell::打包环境::正式;
    /// Picture paths; the start scene shows its own list, so nothing reads these.
    std::vector<std::string> Logo;
    /// One of these is shown at random under the loading bar.
    std::vector<std::string> 加载台词;
    BasicConfig_Base 基础配置;
    /// The content cipher's key (32 ASCII characters); empty keeps the key the program was built
    /// with. Kept out of the shipped file on purpose: a key written there is a key in the clear.
    std::string aesKey;

    /// The file name the asset is shipped and looked up under.
    static constexpr const char* 文件名 = "BasicConfig.json";

    /// Reads a configuration from JSON text. Members missing, of the wrong type or out of range
    /// keep their defaults; `problems` (when given) receives one line per problem.
    static BasicConfig FromJson(const std::string& text, std::vector<std::string>* problems = nullptr);
    /// The configuration shipped in the program (BasicConfig.json, built in).
    static const std::string& ShippedText();
    /// Reads `path` (empty: the shipped text). Never throws: a missing or damaged file gives the
    /// defaults, and every problem is written as one warning naming the file.
    static BasicConfig Load(const std::string& path = "");
    /// The settings other subsystems keep (the cipher key) take this configuration's values.
    void Apply() const;
};

/// The table-configuration asset: no fields.
struct ExcelConfig {};

struct LoadScene {
    static constexpr const char* 主场景 = "MainScene";
    static constexpr const char* 游戏场景 = "GameScene";
    /// The first scene of the program: notice, logos, then the main scene.
    static constexpr const char* 启动场景 = "StartScene";
};

}  // namespace hs::shell
