// The game history and the preferences: their own files in the save folder, the lists kept in
// order and size, and damaged files set aside without losing a game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "persistence/GameHistory.h"
#include "persistence/Preferences.h"
#include "persistence/SettingData.h"
#include "tests/persistence/persistence_fixture.h"

using namespace hs::persistence;

using namespace persistencetest;

namespace {

class HistoryTest : public PersistenceTest {};

对局记录 Game(float height, int houses = 5, int level = 0) {
    对局记录 g;
    g.日期 = "2026-12-25 18:00";
    g.高度 = height;
    g.房子数 = houses;
    g.完美数 = houses / 2;
    g.最佳连击 = houses / 4;
    g.关卡 = level;
    return g;
}

bool HasDamagedCopy(const fs::path& dir, const std::string& file) {
    for (const std::string& e : Entries(dir))
        if (e.rfind(file + ".damaged-", 0) == 0) return true;
    return false;
}

TEST_F(HistoryTest, KeepsTheLastTwentyNewestFirstAndTheTenBestHighestFirst) {
    GameHistoryData h;
    // 25 games: heights 1..25 in a scrambled order, with a tie at the top.
    const float heights[] = {7, 3, 25, 12, 9, 1, 18, 22, 5, 14, 20, 2, 11, 25, 6, 16, 4, 19, 8, 24, 10, 13, 15, 17, 21};
    int order = 0;
    for (float x : heights) ASSERT_TRUE(h.记录(Game(x, ++order)).ok);
    ASSERT_EQ(h.最近.size(), GameHistoryData::最近上限);
    EXPECT_EQ(h.最近.front().高度, 21);
    EXPECT_EQ(h.最近.back().高度, 1) << "the 20 newest, the oldest five dropped";
    ASSERT_EQ(h.最佳.size(), GameHistoryData::最佳上限);
    for (size_t i = 1; i < h.最佳.size(); ++i) EXPECT_GE(h.最佳[i - 1].高度, h.最佳[i].高度);
    EXPECT_EQ(h.最佳.front().高度, 25);
    EXPECT_EQ(h.最佳[1].高度, 25);
    EXPECT_EQ(h.最佳.back().高度, 16);
    EXPECT_EQ(h.最佳.front().房子数, 3) << "of two equal heights the earlier game stays ahead";
    EXPECT_EQ(h.最佳[1].房子数, 14);

    // Read back after a restart: the same lists, members in their order.
    GameHistoryData again;
    again.Load();
    ASSERT_EQ(again.最近.size(), 20u);
    ASSERT_EQ(again.最佳.size(), 10u);
    for (size_t i = 0; i < 20; ++i) EXPECT_EQ(again.最近[i].高度, h.最近[i].高度);
    const std::string text = ReadBytes(data->Save("GameHistory.json"));
    EXPECT_LT(text.find("\"日期\""), text.find("\"高度\""));
    EXPECT_EQ(text.find("需要存档"), std::string::npos);
}

TEST_F(HistoryTest, AGameThatCannotBeIsNotRecorded) {
    GameHistoryData h;
    对局记录 bad = Game(10);
    bad.完美数 = 9;  // more perfects than houses
    EXPECT_FALSE(h.记录(bad).ok);
    bad = Game(-1);
    EXPECT_FALSE(h.记录(bad).ok);
    EXPECT_TRUE(h.最近.empty());
    EXPECT_FALSE(fs::exists(data->Save("GameHistory.json")));
}

TEST_F(HistoryTest, ADamagedHistoryIsSetAsideAndTheNextGameStartsItAgain) {
    allowErrors = true;  // a damaged file is reported on the error log
    struct Case {
        const char* name;
        std::string bytes;
        size_t kept;
    };
    const std::string good =
        "{\"日期\": \"2026-12-24 10:00\", \"高度\": 12.5, \"房子数\": 4, \"完美数\": 1, \"最佳连击\": 1, \"关卡\": 0}";
    const Case cases[] = {
        {"cut short", "{\"最近\": [" + good + ", {\"日期\": \"2026", 0},
        {"not json", "\x01\x02garbage", 0},
        // Entries that cannot belong to a game are left out, the good one stays, nothing is set aside.
        {"bad entries",
         "{\"最近\": [" + good + ", {\"高度\": -3}, {\"房子数\": 2, \"完美数\": 5}, 7], \"最佳\": [" + good + ", 7]}",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data->Save());
        WriteBytes(data->Save("GameHistory.json"), c.bytes);
        GameHistoryData h;
        h.Load();
        EXPECT_EQ(h.最近.size(), c.kept);
        EXPECT_EQ(h.最佳.size(), c.kept);
        EXPECT_EQ(HasDamagedCopy(data->Save(), "GameHistory.json"), c.kept == 0);
        if (c.kept) {
            EXPECT_EQ(h.最近[0].高度, 12.5f);
        }
        // The game goes on: the next game is recorded and written whole.
        ASSERT_TRUE(h.记录(Game(30)).ok);
        GameHistoryData again;
        again.Load();
        EXPECT_EQ(again.最近.size(), c.kept + 1);
        EXPECT_EQ(again.最佳.front().高度, 30);
    }
}

TEST_F(HistoryTest, PreferencesLiveInAFileOfTheirOwnAndADamagedOneIsSetAside) {
    allowErrors = true;
    PreferencesData& p = PreferencesData::Shared();
    EXPECT_TRUE(p.震动);
    EXPECT_FALSE(p.减少动态);
    ASSERT_TRUE(p.数据改变存档([](PreferencesData& d) { d.减少动态 = true; }).ok);
    hs::Engine::Reset();  // a restart
    EXPECT_TRUE(PreferencesData::Shared().减少动态);
    const std::string text = ReadBytes(data->Save("Preferences.json"));
    EXPECT_NE(text.find("\"震动\": true"), std::string::npos);
    // The settings record keeps its eight members.
    SettingData s;
    ASSERT_TRUE(s.数据改变存档([](SettingData& d) { d.最高记录 = 3; }).ok);
    hs::json j = hs::json::parse(ReadBytes(data->Save("SettingData.json")));
    EXPECT_EQ(j.size(), 8u);
    EXPECT_FALSE(j.contains("震动"));

    WriteBytes(data->Save("Preferences.json"), "{\"震动\": fal");
    hs::Engine::Reset();
    EXPECT_TRUE(PreferencesData::Shared().震动) << "the defaults";
    EXPECT_FALSE(PreferencesData::Shared().减少动态);
    EXPECT_TRUE(HasDamagedCopy(data->Save(), "Preferences.json"));
    // A member of the wrong type keeps its default; the other is taken.
    WriteBytes(data->Save("Preferences.json"), "{\"震动\": \"yes\", \"减少动态\": true}");
    hs::Engine::Reset();
    EXPECT_TRUE(PreferencesData::Shared().震动);
    EXPECT_TRUE(PreferencesData::Shared().减少动态);
}

TEST_F(HistoryTest, TheSharedRecordsFollowTheDataFolder) {
    ASSERT_TRUE(GameHistoryData::Shared().记录(Game(8)).ok);
    hs::testing::ScopedDataFolder other;
    EXPECT_TRUE(GameHistoryData::Shared().最近.empty()) << "another folder, another history";
}

}  // namespace
