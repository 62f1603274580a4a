// The configuration asset read from JSON: the shipped file is whole, and a damaged or partial
// file keeps the defaults for what it does not give well, saying what was wrong.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "persistence/Json.h"
#include "shell/BasicConfig.h"
#include "tests/shell/shell_fixture.h"

using namespace hs::persistence;
using namespace hs::shell;

namespace shelltest {
namespace {

TEST_F(ShellTest, TheShippedConfigurationReadsWithoutAProblem) {
    std::vector<std::string> problems;
    BasicConfig c = BasicConfig::FromJson(BasicConfig::ShippedText(), &problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(c.游戏模式, ::游戏模式::手机模式);
    EXPECT_EQ(c.打包环境, ::打包环境::正式);
    EXPECT_GE(c.加载台词.size(), 5u);
    EXPECT_EQ(c.Logo.size(), 3u);
    EXPECT_TRUE(c.aesKey.empty());  // the key stays out of the shipped file
}

TEST_F(ShellTest, BadConfigurationsKeepTheDefaultsAndSayWhy) {
    struct Case {
        const char* json;
        const char* problem;
    };
    const Case cases[] = {
        {"{\"游戏模式\": \"手机", "not valid JSON"},
        {"[1, 2]", "the top level is not an object"},
        {"{\"游戏模式\": \"平板模式\"}", "\"游戏模式\" has a value of the wrong kind"},
        {"{\"加载台词\": [\"一\", 2]}", "\"加载台词\" has a value of the wrong kind"},
        {"{\"基础配置\": {\"Init_初始金钱\": 4294967296}}", "\"基础配置\" has a value of the wrong kind"},
        {"{\"aesKey\": \"short\"}", "\"aesKey\" has a value of the wrong kind"},
        {"{\"加载台词x\": []}", "unknown member \"加载台词x\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        BasicConfig cfg = BasicConfig::FromJson(c.json, &problems);
        ASSERT_EQ(problems.size(), 1u) << c.json;
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.json << " -> " << problems[0];
        EXPECT_EQ(cfg.游戏模式, ::游戏模式::手机模式) << c.json;
        EXPECT_TRUE(cfg.加载台词.empty()) << c.json;
        EXPECT_EQ(cfg.基础配置.Init_初始金钱, 0) << c.json;
    }
    // Good members beside a bad one are taken; enumerations by name or by number.
    BasicConfig mixed = BasicConfig::FromJson("{\"游戏模式\": 0, \"打包环境\": \"开发\", \"加载台词\": 3}");
    EXPECT_EQ(mixed.游戏模式, ::游戏模式::电脑模式);
    EXPECT_EQ(mixed.打包环境, ::打包环境::开发);
}

TEST_F(ShellTest, AMissingOrDamagedFileGivesTheDefaultsWithOneWarning) {
    BasicConfig missing = BasicConfig::Load((data->path() / "none.json").string());
    EXPECT_EQ(WarningsWith("cannot read"), 1);
    EXPECT_EQ(missing.游戏模式, ::游戏模式::手机模式);
    const std::string damaged = (data->path() / "damaged.json").string();
    std::ofstream(damaged) << "{\"加载台词\": [\"半句";
    BasicConfig broken = BasicConfig::Load(damaged);
    EXPECT_EQ(WarningsWith("damaged.json: not valid JSON"), 1);
    EXPECT_TRUE(broken.加载台词.empty());
}

// Only a regular file of a configuration's size is read: a pipe would wait for ever and
// /dev/zero never ends; a file of thirty thousand members is refused without reading them.
TEST_F(ShellTest, AFileThatIsNoConfigurationIsRefusedAtOnce) {
    const std::filesystem::path d = data->path();
    ASSERT_EQ(mkfifo((d / "pipe.json").c_str(), 0600), 0);
    std::ofstream(d / "huge.json") << "{\"加载台词\": [\"" << std::string(2 * 1024 * 1024, 'x') << "\"]}";
    std::string many = "{\"打包环境\": \"开发\"";
    for (int i = 0; i < 30000; ++i) many += ",\"k" + std::to_string(i) + "\": 1";
    std::ofstream(d / "many.json") << many << "}";
    struct Case {
        std::string path, says;
    };
    const std::vector<Case> cases = {
        {(d / "pipe.json").string(), "pipe.json: not a regular file"},
        {"/dev/zero", "/dev/zero: not a regular file"},
        {(d / "huge.json").string(), "huge.json is larger than"},
        {(d / "many.json").string(), "30001 members, far more than a configuration has"},
    };
    for (const Case& c : cases) {
        BasicConfig cfg = BasicConfig::Load(c.path);
        EXPECT_EQ(WarningsWith(c.says), 1) << c.path;
        EXPECT_EQ(cfg.打包环境, ::打包环境::正式) << c.path;
        EXPECT_TRUE(cfg.加载台词.empty()) << c.path;
    }
}

TEST_F(ShellTest, TheCipherKeyComesFromTheConfigurationOrTheBuild) {
    const std::string own = "0123456789abcdef0123456789abcdef";
    BasicConfig c = BasicConfig::FromJson("{\"aesKey\": \"" + own + "\"}");
    c.Apply();
    EXPECT_EQ(CipherConfig::aesKey, own);
    BasicConfig{}.Apply();
    EXPECT_EQ(CipherConfig::aesKey, CipherConfig::DefaultAesKey());
}

}  // namespace
}  // namespace shelltest
