// The player and settings records' own rules: energy kept in range, percentages, new saves,
// change tips, and when a change reaches the file.
#include <limits>
#include <regex>

#include "persistence/PlayersSaveData.h"
#include "persistence/SaveNotices.h"
#include "persistence/SaveTime.h"
#include "persistence/SettingData.h"
#include "tests/persistence/persistence_fixture.h"
#include "toolkit/SaveNoticeToasts.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::toolkit;
using namespace persistencetest;

namespace {

// Checks the rules that PlayersSaveData and SettingData keep for themselves: clamped energy,
// percentages, names and times of new saves, change tips and the moment of writing. SetUp
// subscribes to save notices and turns them into the toast text and duration the game shows, so a
// tip raised by a record can be read from toasts. TearDown ends that subscription before the base
// fixture is taken down.
class RecordsTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        // The notices as the game words them.
        listener = SaveNotices::Listen(
            [this](const SaveNotice& n) { toasts.emplace_back(SaveNoticeToasts::Text(n), n.seconds); });
    }
    void TearDown() override {
        // The callback captures this fixture, so it must be gone before the fixture is.
        SaveNotices::Unlisten(listener);
        PersistenceTest::TearDown();
    }
    std::vector<std::pair<std::string, float>> toasts;
    int listener = 0;
};

TEST_F(RecordsTest, EnergyPercent) {
    struct Case {
        int32_t energy, limit, percent;
    };
    // Percentages are cut, not rounded: 33 of 200 is 16.5 and gives 16. The largest int32 would
    // overflow if multiplied by 100 in 32 bits, and a limit of zero or less gives 0 rather than a
    // division.
    const Case cases[] = {{33, 200, 16}, {150, 100, 100}, {-5, 100, 0},
                          {5, 0, 0},     {100, 100, 100}, {std::numeric_limits<int32_t>::max(), 100, 100},
                          {50, -100, 0}};
    for (auto& c : cases) {
        PlayersSaveData p;
        p.电量 = c.energy;
        p.电量上限 = c.limit;
        EXPECT_EQ(p.电量百分比(), c.percent) << c.energy << "/" << c.limit;
    }
}

TEST_F(RecordsTest, EveryChangeKeepsEnergyInRangeAndMarksTheRecord) {
    PlayersSaveData p;
    p.电量消耗(150);
    EXPECT_EQ(p.电量, 0);
    EXPECT_TRUE(p.需要存档);

    PlayersSaveData q;
    // Setting the field directly skips the range rule. The next change, here to gold, brings 120
    // down to 100.
    q.电量 = 120;
    q.获得金币(10);
    EXPECT_EQ(q.金币, 10);
    EXPECT_EQ(q.电量, 100);

    PlayersSaveData r;  // sums that would wrap stay at the ends of the range
    r.金币 = std::numeric_limits<int32_t>::max() - 1;
    r.获得金币(10);
    EXPECT_EQ(r.金币, std::numeric_limits<int32_t>::max());
    // Consuming the most negative amount means adding 2147483648, which int32 cannot hold; the
    // result still stops at the upper limit.
    r.电量消耗(std::numeric_limits<int32_t>::min());
    EXPECT_EQ(r.电量, 100);
}

TEST_F(RecordsTest, NewSaveIsNamedAfterItsLocalCreationTime) {
    const auto t = SaveTime::Clock::now();
    PlayersSaveData a = PlayersSaveData::新数据(t);
    PlayersSaveData b = PlayersSaveData::新数据(t);
    EXPECT_TRUE(std::regex_match(a.FileName, std::regex(R"(\d{8}_\d{6}\.json)"))) << a.FileName;
    EXPECT_TRUE(std::regex_match(a.Time, std::regex(R"(\d{2}/\d{2}/\d{4} \d{2}:\d{2}:\d{2})"))) << a.Time;
    EXPECT_EQ(a.Time, a.LastSaveTime);
    EXPECT_EQ(a.FileName, b.FileName) << "two saves of the same second share a name";
    EXPECT_EQ(a.PlayerName, "新存档");
    EXPECT_EQ(a.当前关卡显示(), 1);
    EXPECT_EQ(a.电量, 100);
    // Creating a save is in memory alone; no file appears until it is saved.
    EXPECT_FALSE(fs::exists(data->Save("FileData/" + a.FileName)));
}

TEST_F(RecordsTest, ChangeTipShowsTheDifferenceInColour) {
    PlayersSaveData p;
    EXPECT_FALSE(p.点数改变提示(5, 5, "金币"));
    EXPECT_TRUE(toasts.empty());
    // The new value comes first and the old one second, so 4 and 10 give -6 in red; equal values
    // give no tip.
    EXPECT_TRUE(p.点数改变提示(4, 10, "金币"));
    EXPECT_TRUE(p.点数改变提示(12, 2, "钻石"));
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_EQ(toasts[0].first, "<color=#FF0000>金币 -6</color>");
    EXPECT_EQ(toasts[0].second, 3.0f);
    EXPECT_EQ(toasts[1].first, "<color=#00FF00>钻石 +10</color>");
    EXPECT_EQ(Count(LogLevel::Info, "金币前后对比:10=>4"), 1);
}

TEST_F(RecordsTest, SettingsChangeAloneWritesNothingChangeAndSaveWritesAtOnce) {
    SettingData s;
    s.数据改变([](SettingData& d) { d.音效静音 = true; });
    EXPECT_TRUE(s.需要存档);
    EXPECT_FALSE(fs::exists(data->Save("SettingData.json")));
    // Saving writes the whole record, so the earlier mute change reaches the file together with
    // this one.
    ASSERT_TRUE(s.数据改变存档([](SettingData& d) { d.最高记录 = 33.3f; }));
    EXPECT_FALSE(s.需要存档);
    SettingData back;
    back.Load();
    EXPECT_TRUE(back.音效静音);
    EXPECT_EQ(back.最高记录, 33.3f);
}

}  // namespace
