// Every loader driven through damaged inputs: a real file cut at every offset, wrong types, huge
// numbers, NaN, deep nesting, invalid UTF-8, an empty file. Each input must load without a throw,
// keep what the loader could not read beside it byte for byte, and save back what it reads again
// (the checks are those the fuzz targets run, tests/fuzz/loader_checks.h).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "tests/fuzz/loader_checks.h"

namespace {

using Check = std::function<std::string(const std::string&)>;

struct Loader {
    const char* name;
    Check check;
    std::string real;  // a file as the program writes it
};

std::vector<std::string> Damaged(const std::string& real) {
    std::vector<std::string> out;
    for (size_t n = 0; n <= real.size(); ++n) out.push_back(real.substr(0, n));
    const std::vector<std::string> extra = {
        "",
        "   \n",
        "null",
        "[]",
        "{}",
        "\"text\"",
        "NaN",
        R"({"MainVolume": NaN})",
        R"({"最高记录": Infinity})",
        R"({"MainVolume": true, "音乐静音": 1, "最高记录": "12"})",
        R"({"MainVolume": 4294967296, "金币": -2147483649, "最高记录": 1e39})",
        R"({"MainVolume": 1e400})",
        R"({"FileName": "../../../etc/passwd", "PlayerName": 5})",
        R"(["../x", "/abs", "a\\b", "..", "\u0000", 7, null, {}, []])",
        std::string(10000, '[') + std::string(10000, ']'),
        std::string(10000, '{'),
        "{\"PlayerName\": \"\xff\xfe\"}",
        "[\"\xc0\xaf\"]",
        "\xef\xbb\xbf{}",
        "{\"a\":1}{\"b\":2}",
        "Y4gu04r0LLNwLChIS+Z4oA==",
        "====",
        "Y4gu04r0LLNwLChIS+Z4oA=A",
        "C2ah0UJ+vqZAIWoTASJpMQ==C2ah0UJ+vqZAIWoTASJpMQ==",
        R"([{"ID": 7}, {"ID": 7}])",
        R"([{"ID": 1.5}, {"Name": []}])",
        std::string("{\"MainVolume\": 1\0}", 17),
    };
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

TEST(DamagedInputTest, EveryLoaderSurvivesEveryDamagedInputAndLosesNothing) {
    loaderchecks::Init();
    const std::vector<Loader> loaders = {
        {"settings", loaderchecks::CheckSettings,
         "{\n    \"显示Log\": true,\n    \"MainVolume\": 80,\n    \"MusicVolume\": 100,\n    \"SFXVolume\": 100,\n"
         "    \"UIVolume\": 100,\n    \"音乐静音\": false,\n    \"音效静音\": true,\n    \"最高记录\": 358.9\n}"},
        {"player save", loaderchecks::CheckPlayerSave,
         "{\n    \"显示Log\": true,\n    \"FileName\": \"20240101_000000.json\",\n    \"Time\": \"01/01/2024 "
         "00:00:00\",\n"
         "    \"LastSaveTime\": \"01/01/2024 00:00:00\",\n    \"PlayerName\": \"新存档\",\n    \"金币\": 3,\n"
         "    \"钻石\": 0,\n    \"电量\": 100,\n    \"电量上限\": 100,\n    \"当前关卡\": 0\n}"},
        {"save list", loaderchecks::CheckSaveList, R"(["20240101_000000.json","","20240101_000000.json"])"},
        {"json table", loaderchecks::CheckJsonTable, R"([{"ID": 7, "Name": "a", "Values": [1.5]}, {"ID": 8}])"},
        {"base64 and aes", loaderchecks::CheckCipher, "Y4gu04r0LLNwLChIS+Z4oA=="},
    };
    for (const Loader& l : loaders) {
        int inputs = 0;
        for (const std::string& input : Damaged(l.real)) {
            std::string problem;
            EXPECT_NO_THROW(problem = l.check(input)) << l.name << " <" << input.substr(0, 80) << ">";
            EXPECT_EQ(problem, "") << l.name << " <" << input.substr(0, 80) << "> (" << input.size() << " bytes)";
            ++inputs;
        }
        EXPECT_GT(inputs, 40) << l.name;
    }
    hs::Application::SetPersistentDataFolder("");
}

}  // namespace
