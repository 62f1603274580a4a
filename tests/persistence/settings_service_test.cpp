// The settings service: the live record is the save-slot controller's, reads without one give the
// defaults, changes without one are refused with one warning, and listeners hear every change of
// the live record (whichever way it was made) with the values from before, and nothing else.
#include "persistence/PlayersDataController.h"
#include "persistence/Preferences.h"
#include "persistence/Settings.h"
#include "tests/persistence/persistence_fixture.h"

using namespace hs;
using namespace hs::persistence;
using namespace persistencetest;

namespace {

class SettingsServiceTest : public PersistenceTest {
protected:
    void TearDown() override {
        if (listener) Settings::Unlisten(listener);
        PersistenceTest::TearDown();
    }
    PlayersDataController* Start() {
        auto* c = PlayersDataController::CreateKeptAcrossLoads();
        EXPECT_EQ(Settings::Record(), &c->SettingData);
        return c;
    }
    /// Listens; every change is noted as "best before→now".
    void Listen() {
        listener = Settings::Listen([this](const RecordChange<SettingData>& c) {
            told.push_back(c.before
                               ? std::to_string(int(c.before->最高记录)) + "→" + std::to_string(int(c.record.最高记录))
                               : "loaded");
        });
    }
    float BestOnDisk() const {
        SettingData back;
        back.Load();
        return back.最高记录;
    }
    int listener = 0;
    std::vector<std::string> told;
};

TEST_F(SettingsServiceTest, WithoutARecordReadsGiveTheDefaultsAndChangesAreRefusedWithOneWarning) {
    Listen();
    EXPECT_EQ(Settings::Record(), nullptr);
    EXPECT_EQ(Settings::Read().MainVolume, 100);
    EXPECT_EQ(Settings::Read().最高记录, 0);
    bool ran = false;
    EXPECT_FALSE(Settings::Change([&](SettingData&) { ran = true; }));
    const FileResult r = Settings::ChangeAndSave([&](SettingData& d) {
        ran = true;
        d.最高记录 = 9;
    });
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("no record is loaded"), std::string::npos) << r.error;
    EXPECT_EQ(Settings::Require(), nullptr);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(Count(LogLevel::Warning, "SettingData: no record is loaded"), 1) << "said once, not per call";
    EXPECT_FALSE(fs::exists(data->Save("SettingData.json")));
}

TEST_F(SettingsServiceTest, ListenersHearEveryChangeOfTheLiveRecordWithItsValuesFromBefore) {
    Listen();
    PlayersDataController* c = Start();
    EXPECT_EQ(told, std::vector<std::string>{"loaded"}) << "the controller tells once the records are in";

    // Told after the change has run and before the file is written.
    float onDiskWhenTold = -1;
    const int early = Settings::Listen([&](const RecordChange<SettingData>&) { onDiskWhenTold = BestOnDisk(); });
    ASSERT_TRUE(Settings::ChangeAndSave([](SettingData& d) { d.最高记录 = 5; }));
    Settings::Unlisten(early);
    EXPECT_EQ(onDiskWhenTold, 0);
    EXPECT_EQ(BestOnDisk(), 5);

    // The record's own operations on the live copy are heard too; another copy's are not.
    ASSERT_TRUE(c->SettingData.数据改变存档([](SettingData& d) { d.最高记录 = 7; }));
    c->SettingData.数据改变([](SettingData& d) { d.最高记录 = 8; });
    EXPECT_TRUE(Settings::Change([](SettingData& d) { d.最高记录 = 9; }));
    SettingData other;
    other.数据改变([](SettingData& d) { d.最高记录 = 99; });
    EXPECT_EQ(told, (std::vector<std::string>{"loaded", "0→5", "5→7", "7→8", "8→9"}));
    EXPECT_TRUE(c->SettingData.需要存档) << "Change marks the record for the automatic save";

    Settings::Unlisten(listener);
    listener = 0;
    Settings::Change([](SettingData& d) { d.最高记录 = 10; });
    EXPECT_EQ(told.size(), 5u) << "nothing after Unlisten";

    DestroyNow(c->sceneObject());
    EXPECT_EQ(Settings::Record(), nullptr) << "the controller takes its record with it";
    EXPECT_EQ(Settings::Read().最高记录, 0);
}

}  // namespace

namespace {

// The records loaded once per data folder (preferences, history) are live records of the same
// service: a change through it is written and heard, and a new data folder brings a new record.
TEST_F(SettingsServiceTest, OtherRecordsLoadedOnceUseTheSameService) {
    PreferencesData& p = PreferencesData::Shared();
    EXPECT_EQ(RecordService<PreferencesData>::Record(), &p);
    std::vector<bool> heard;
    const int id = RecordService<PreferencesData>::Listen(
        [&](const RecordChange<PreferencesData>& c) { heard.push_back(c.before && c.before->震动 && !c.record.震动); });
    ASSERT_TRUE(RecordService<PreferencesData>::ChangeAndSave([](PreferencesData& d) { d.震动 = false; }));
    RecordService<PreferencesData>::Unlisten(id);
    EXPECT_EQ(heard, std::vector<bool>{true});
    PreferencesData back;
    back.Load();
    EXPECT_FALSE(back.震动);

    hs::testing::ScopedDataFolder other;
    PreferencesData& q = PreferencesData::Shared();
    EXPECT_EQ(RecordService<PreferencesData>::Record(), &q);
    EXPECT_TRUE(q.震动) << "the new folder's own record";
}

}  // namespace
