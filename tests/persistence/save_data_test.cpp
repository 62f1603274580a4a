// Records on disk: the file format, defaults for missing and damaged files, type-checked
// members, the log gate, and writes that fail without losing the old file.
#include <cerrno>
#include <cmath>
#include <functional>
#include <limits>

#include "persistence/PlayersSaveData.h"
#include "persistence/SettingData.h"
#include "tests/persistence/persistence_fixture.h"

using namespace hs;
using namespace hs::persistence;
using namespace persistencetest;

namespace {

// Follows SettingData and PlayersSaveData to disk and back. Cases put bytes in a file, load a
// record, then look at its members, the log and the folder. Loading starts from defaults and takes
// over the members that pass their checks; a file that cannot be used is moved aside so that a
// later save does not destroy it. Saving clears the 需要存档 mark on success and leaves it on failure.
// Failures are injected with FailNextRead and FailNextFileWrite, which have to be armed just
// before the call they are meant for.
class SaveDataTest : public PersistenceTest {
protected:
    std::string SettingsFile() const { return data->Save("SettingData.json"); }
};

TEST_F(SaveDataTest, SettingsFileHasTheEightMembersInOrderPrettyPrinted) {
    SettingData s;
    s.MainVolume = 80;
    s.音乐静音 = true;
    // The nearest float to 476.3 is slightly off when widened to double. The file must still show
    // 476.3, so the number is written with the digits a float needs.
    s.最高记录 = 476.3f;
    // Sets the mark first, so the check after Save shows that saving cleared it.
    s.等待存档();
    ASSERT_TRUE(s.Save());
    EXPECT_FALSE(s.需要存档);
    EXPECT_EQ(ReadBytes(SettingsFile()),
              "{\n"
              "    \"显示Log\": true,\n"
              "    \"MainVolume\": 80,\n"
              "    \"MusicVolume\": 100,\n"
              "    \"SFXVolume\": 100,\n"
              "    \"UIVolume\": 100,\n"
              "    \"音乐静音\": true,\n"
              "    \"音效静音\": false,\n"
              "    \"最高记录\": 476.3\n"
              "}");
    SettingData back;
    // Starts from a value other than the saved 80, so the check shows that Load replaced it.
    back.MainVolume = 1;
    back.Load();
    EXPECT_EQ(back.MainVolume, 80);
    EXPECT_TRUE(back.音乐静音);
    EXPECT_EQ(back.最高记录, 476.3f);
}

TEST_F(SaveDataTest, PlayerSaveRoundTripsUnderItsOwnName) {
    PlayersSaveData p;
    p.FileName = "20240102_030405.json";
    p.PlayerName = "新存档";
    p.金币 = -7;
    ASSERT_TRUE(p.Save());
    const std::string text = ReadBytes(data->Save("FileData/20240102_030405.json"));
    EXPECT_NE(text.find("\"PlayerName\": \"新存档\""), std::string::npos) << text;
    EXPECT_LT(text.find("\"显示Log\""), text.find("\"FileName\"")) << "base fields first";
    // The mark is state of the running game and is left out of the file.
    EXPECT_EQ(text.find("需要存档"), std::string::npos);
    PlayersSaveData back;
    back.FileName = p.FileName;
    back.Load();
    EXPECT_EQ(back.金币, -7);
    // Save stamps the time into the record as well as the file, which is why the loaded value can
    // be compared with p.
    EXPECT_EQ(back.LastSaveTime, p.LastSaveTime);
    EXPECT_FALSE(back.LastSaveTime.empty());
}

TEST_F(SaveDataTest, MissingFileGivesDefaultsAndSaysSo) {
    SettingData s;
    s.MainVolume = 3;
    // Loading puts this gate back to its default, true. The first load logs nothing because it
    // began with the gate closed; the second begins with it open and logs once.
    s.显示Log = false;
    s.Load();
    EXPECT_EQ(s.MainVolume, 100);
    EXPECT_TRUE(s.显示Log);
    EXPECT_EQ(Count(LogLevel::Info, "SettingData.json 没有存档文件"), 0) << "the gate was closed as the load began";
    s.Load();
    EXPECT_EQ(Count(LogLevel::Info, "SettingData.json 没有存档文件"), 1);
}

TEST_F(SaveDataTest, MembersMissingFromTheFileKeepTheirDefaults) {
    // The whole number 2 is accepted for a float member, unlike 1.5 for an integer one.
    WriteBytes(SettingsFile(), R"({"SFXVolume": 5, "最高记录": 2})");
    SettingData s;
    // UIVolume is absent from the file and ends as 100, not 1: missing members take their default,
    // not the value the object held before.
    s.UIVolume = 1;
    s.Load();
    EXPECT_EQ(s.SFXVolume, 5);
    EXPECT_EQ(s.最高记录, 2.0f);
    EXPECT_EQ(s.UIVolume, 100);
}

TEST_F(SaveDataTest, EachMemberIsTypeCheckedAndOnlyThatMemberFallsBack) {
    struct Case {
        std::string member, value;
    };
    // Two of the numbers lie just outside int32: 4294967296 would wrap to 0 and -2147483649 to
    // 2147483647 if they were narrowed unchecked. 1e300 is too large for a float. All must be
    // refused rather than converted.
    const std::vector<Case> cases = {
        {"MainVolume", "true"},
        {"MainVolume", "4294967296"},
        {"MainVolume", "-2147483649"},
        {"MainVolume", "1.5"},
        {"MainVolume", "\"80\""},
        {"音乐静音", "1"},
        {"音乐静音", "null"},
        {"最高记录", "1e300"},
        {"最高记录", "\"12\""},
        {"最高记录", "[1]"},
        {"显示Log", "{}"},
        // Values of the right type that no setting takes.
        {"MainVolume", "-5"},
        {"MainVolume", "101"},
        {"MainVolume", "2147483647"},
        {"最高记录", "-1"},
        {"最高记录", "-0.5"},
    };
    for (auto& c : cases) {
        log->Clear();
        // SFXVolume is a valid neighbour in every file. Reading it as 7 shows that one bad member
        // does not spoil the rest.
        WriteBytes(SettingsFile(), "{\"SFXVolume\": 7, \"" + c.member + "\": " + c.value + "}");
        SettingData s;
        s.Load();
        EXPECT_EQ(s.SFXVolume, 7) << c.member << "=" << c.value << ": the other members are read";
        EXPECT_EQ(s.MainVolume, 100) << c.member << "=" << c.value;
        EXPECT_FALSE(s.音乐静音) << c.member << "=" << c.value;
        EXPECT_EQ(s.最高记录, 0.0f) << c.member << "=" << c.value;
        EXPECT_TRUE(s.显示Log) << c.member << "=" << c.value;
        EXPECT_EQ(Count(LogLevel::Warning, c.member), 1) << c.member << "=" << c.value;
        EXPECT_TRUE(fs::exists(SettingsFile())) << "a readable file is not set aside";
    }
}

TEST_F(SaveDataTest, EveryVolumeIsRangeCheckedAndItsLimitsAreTaken) {
    // Both ends, 0 and 100, are valid volumes; -1 and 300 fall outside and go back to 100.
    WriteBytes(SettingsFile(),
               R"({"MainVolume": 0, "MusicVolume": 100, "SFXVolume": -1, "UIVolume": 300, "最高记录": 0})");
    SettingData s;
    s.Load();
    EXPECT_EQ(s.MainVolume, 0);
    EXPECT_EQ(s.MusicVolume, 100);
    EXPECT_EQ(s.SFXVolume, 100);
    EXPECT_EQ(s.UIVolume, 100);
    EXPECT_EQ(Count(LogLevel::Warning, "SFXVolume: -1 is out of range"), 1);
    EXPECT_EQ(Count(LogLevel::Warning, "UIVolume: 300 is out of range"), 1);
    ASSERT_TRUE(s.Save());
    EXPECT_NE(ReadBytes(SettingsFile()).find("\"UIVolume\": 100"), std::string::npos)
        << "the default is what is saved back";
}

TEST_F(SaveDataTest, UnknownMembersAndTheSaveMarkInAFileAreIgnoredWithAWarning) {
    // The mark in the file is treated like any unknown member, so a file cannot make a freshly
    // loaded record look unsaved.
    WriteBytes(SettingsFile(), R"({"需要存档": true, "Gold": 5, "UIVolume": 9})");
    SettingData s;
    s.Load();
    EXPECT_EQ(s.UIVolume, 9);
    EXPECT_FALSE(s.需要存档);
    EXPECT_EQ(Count(LogLevel::Warning, "Gold"), 1);
    EXPECT_EQ(Count(LogLevel::Warning, "需要存档"), 1);
}

TEST_F(SaveDataTest, DamagedFileIsSetAsideBeforeTheDefaultsCanOverwriteIt) {
    struct Case {
        std::string bytes;
        LogLevel level;
        const char* says;
    };
    // Text that does not parse is an error. An empty file, or valid JSON that is not an object, is
    // a warning. The record gets defaults and the file is set aside in both groups.
    const std::vector<Case> cases = {
        {"{\"MainVolume\": 1", LogLevel::Error, "SettingData.json 加载存档时出错: "},
        {"not json", LogLevel::Error, "SettingData.json 加载存档时出错: "},
        {"", LogLevel::Warning, "SettingData.json 存档文件损坏"},
        {"null", LogLevel::Warning, "SettingData.json 存档文件损坏"},
        {"[1, 2]", LogLevel::Warning, "SettingData.json 存档文件损坏"},
    };
    allowErrors = true;
    for (auto& c : cases) {
        // Clears the copies left by the previous case, since the entries are counted below.
        fs::remove_all(data->Save());
        log->Clear();
        WriteBytes(SettingsFile(), c.bytes);
        SettingData s;
        s.MainVolume = 5;
        s.显示Log = false;  // damage is reported whatever the gate says
        s.Load();
        EXPECT_EQ(s.MainVolume, 100) << c.bytes;
        EXPECT_EQ(Count(c.level, c.says), 1) << c.bytes;
        ASSERT_TRUE(s.Save()) << c.bytes;
        auto names = Entries(data->Save());
        ASSERT_EQ(names.size(), 3u) << c.bytes;  // FileData, SettingData.json and the damaged copy
        // Entries are sorted, and the damaged copy's name extends SettingData.json, so it comes
        // last, at index 2.
        EXPECT_EQ(names[2].rfind("SettingData.json.damaged-", 0), 0u) << names[2];
        EXPECT_EQ(ReadBytes(data->Save(names[2])), c.bytes);
    }
}

// A good file that could not be read this once (a failing disk, a file grown past the limit) must
// still be there after the defaults are saved.
TEST_F(SaveDataTest, AFileThatCannotBeReadIsSetAsideBeforeTheDefaultsAreSaved) {
    const std::string good = "{\n    \"音乐静音\": true,\n    \"MainVolume\": 30,\n    \"最高记录\": 400.0\n}";
    struct Case {
        const char* what;
        std::string bytes;
        std::function<void()> before;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"a read error", good, [] { SafeFile::FailNextRead(EIO); }, "Input/output error"},
        {"over the size limit", good + std::string(SafeFile::kMaxReadBytes, ' '), {}, "is larger than"},
    };
    allowErrors = true;
    for (const Case& c : cases) {
        fs::remove_all(data->Save());
        log->Clear();
        WriteBytes(SettingsFile(), c.bytes);
        SettingData s;
        // Runs after the file is written and right before Load, so the injected failure hits that
        // read. The size case has no step, and calling an empty std::function would throw.
        if (c.before) c.before();
        s.Load();
        EXPECT_EQ(s.最高记录, 0.0f) << c.what;
        EXPECT_EQ(Count(LogLevel::Error, c.says), 1) << c.what;
        // This is the dangerous moment: the record holds defaults, and saving it would replace the
        // good file had Load not moved that away.
        ASSERT_TRUE(s.数据改变存档([](SettingData& d) { d.最高记录 = 4.1f; })) << c.what;
        std::string kept;
        for (auto& n : Entries(data->Save()))
            if (n.rfind("SettingData.json.damaged-", 0) == 0) kept = ReadBytes(data->Save(n));
        EXPECT_EQ(kept, c.bytes) << c.what << ": the file read before is lost";
    }
}

TEST_F(SaveDataTest, AFileThatCanNeitherBeReadNorSetAsideIsNotSavedOver) {
    const std::string good = R"({"最高记录": 400})";
    WriteBytes(SettingsFile(), good);
    // Takes the names a damaged copy could get during the next ten seconds, so Load can neither
    // read the file nor move it.
    BlockSettingAside(SettingsFile());
    allowErrors = true;
    SettingData s;
    SafeFile::FailNextRead(EIO);
    s.Load();
    EXPECT_EQ(Count(LogLevel::Error, "cannot be set aside"), 1);
    // The record remembers the failed load and refuses to save, leaving the unread file in place.
    FileResult r = s.数据改变存档([](SettingData& d) { d.最高记录 = 4.1f; });
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("left as it is"), std::string::npos) << r.error;
    EXPECT_EQ(ReadBytes(SettingsFile()), good);
    s.Load();  // read well this time: saving goes on
    EXPECT_EQ(s.最高记录, 400.0f);
    // A good load lifts the refusal, so this save goes through.
    EXPECT_TRUE(s.数据改变存档([](SettingData& d) { d.最高记录 = 401; }));
}

// A file with a hundred thousand members is no record: refused at once, kept aside, and said in
// one line rather than a hundred thousand.
TEST_F(SaveDataTest, ARecordWithFarMoreMembersThanItHasIsRefusedAtOnce) {
    std::string text = "{\"最高记录\": 12";
    // Adds 100000 members to the one already there, which gives the 100001 named in the error.
    for (int i = 0; i < 100000; ++i) text += ",\"k" + std::to_string(i) + "\":" + std::to_string(i);
    text += "}";
    WriteBytes(SettingsFile(), text);
    allowErrors = true;
    SettingData s;
    s.Load();
    EXPECT_EQ(s.最高记录, 0.0f);
    EXPECT_EQ(Count(LogLevel::Error, "100001 members, far more than a SettingData has"), 1);
    // Guards against one warning for each unknown member, which would flood the log.
    EXPECT_LT(log->entries.size(), 10u);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(Entries(data->Save()).size(), 3u) << "FileData, SettingData.json and the kept copy";
}

TEST_F(SaveDataTest, AFolderWhereTheFileShouldBeIsAnErrorAndDefaults) {
    // A folder takes the file's name. It is not set aside, so loading gives defaults and the later
    // save fails as well.
    fs::create_directories(SettingsFile());
    allowErrors = true;
    SettingData s;
    s.MainVolume = 5;
    s.Load();
    EXPECT_EQ(s.MainVolume, 100);
    EXPECT_EQ(Count(LogLevel::Error, "SettingData.json 加载存档时出错: "), 1);
    EXPECT_FALSE(s.Save()) << "the folder stays; the write reports that it cannot replace it";
    EXPECT_TRUE(fs::is_directory(SettingsFile()));
}

TEST_F(SaveDataTest, NonFiniteFloatsAreNeverWritten) {
    // JSON has no form for NaN or infinity, and a null would be refused by the type check on the
    // next load, so 0 is written instead.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SettingData s;
        s.最高记录 = bad;
        ASSERT_TRUE(s.Save());
        const std::string text = ReadBytes(SettingsFile());
        EXPECT_NE(text.find("\"最高记录\": 0"), std::string::npos) << text;
        EXPECT_EQ(text.find("null"), std::string::npos) << text;
    }
    // The log is not cleared between the two values, so 2 means one warning for each.
    EXPECT_EQ(Count(LogLevel::Warning, "最高记录"), 2);
}

TEST_F(SaveDataTest, AFailedSaveIsReportedKeepsTheMarkAndTheOldFile) {
    SettingData s;
    s.最高记录 = 10;
    ASSERT_TRUE(s.Save());
    const std::string before = ReadBytes(SettingsFile());
    allowErrors = true;
    // Arms a single failure, as if the disk were full, so the Save further down succeeds.
    FailNextFileWrite(FileWriteStage::Write, ENOSPC);
    FileResult r = s.数据改变存档([](SettingData& d) { d.最高记录 = 20; });
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("No space left"), std::string::npos) << r.error;
    // The new value stays in memory with its mark, so a later save can still write it without
    // another change.
    EXPECT_TRUE(s.需要存档) << "still to be saved";
    EXPECT_EQ(ReadBytes(SettingsFile()), before);
    EXPECT_EQ(Count(LogLevel::Error, "SettingData was not saved"), 1);
    ASSERT_TRUE(s.Save());
    EXPECT_FALSE(s.需要存档);
}

TEST_F(SaveDataTest, FirstSaveMakesTheFoldersAndSaysSoOnce) {
    SettingData s;
    ASSERT_TRUE(s.Save());
    ASSERT_TRUE(s.Save());
    EXPECT_TRUE(fs::is_directory(data->Save("FileData")));
    // The second save finds the folder present and does not report it again, while the success
    // line appears for both.
    EXPECT_EQ(Count(LogLevel::Info, "创建目录: " + data->Save("FileData")), 1);
    EXPECT_EQ(Count(LogLevel::Info, "SettingData.json 保存数据成功,Type:[<color=#00F9FF>SettingData</color>]"), 2);
}

TEST_F(SaveDataTest, SaveUnderAnotherNameStaysInTheRecordsFolder) {
    SettingData s;
    // Another name applies to this one call; the record's own path stays the same.
    ASSERT_TRUE(s.Save("copy.json"));
    EXPECT_TRUE(fs::exists(data->Save("copy.json")));
    EXPECT_EQ(s.文件保存路径(), SettingsFile());
    allowErrors = true;
    // Names that climb out, start at the root or go into a subfolder are all refused.
    for (const char* bad : {"../escape.json", "/tmp/abs.json", "a/b.json"}) {
        EXPECT_FALSE(s.Save(bad)) << bad;
    }
    EXPECT_FALSE(fs::exists(data->path() / "escape.json"));
}

TEST_F(SaveDataTest, PlayerSaveNamedByAnUntrustedNameReadsAndWritesNothingOutside) {
    WriteBytes(data->path() / "secret.json", R"({"金币": 999})");
    PlayersSaveData p;
    // Player saves live in Save/FileData, so two steps up lead to the data folder itself, where
    // secret.json lies.
    p.FileName = "../../secret.json";
    p.金币 = 5;
    p.Load();
    EXPECT_EQ(p.金币, 0) << "no save matched: defaults";
    allowErrors = true;
    // Load has just put defaults into the record, so the name is set again before saving is tried.
    p.FileName = "../../secret.json";
    EXPECT_FALSE(p.Save());
    EXPECT_EQ(ReadBytes(data->path() / "secret.json"), R"({"金币": 999})");
    // Deleting must respect the same limit as loading and saving: the outside file is still there
    // afterwards.
    p.DeleteSave();
    EXPECT_TRUE(fs::exists(data->path() / "secret.json"));
}

TEST_F(SaveDataTest, DeleteSaveAndTheEmptyName) {
    SettingData s;
    // Deleting when there is no file is harmless and is merely noted in the log.
    s.DeleteSave();
    EXPECT_EQ(Count(LogLevel::Info, "SettingData 没有存档文件可删除"), 1);
    ASSERT_TRUE(s.Save());
    s.DeleteSave();
    EXPECT_FALSE(fs::exists(SettingsFile()));
    EXPECT_EQ(Count(LogLevel::Info, "SettingData 存档已删除"), 1);

    PlayersSaveData p;  // no file name: Load leaves the record as it is
    p.金币 = 5;
    p.等待存档();
    p.Load();
    EXPECT_EQ(p.金币, 5);
    EXPECT_TRUE(p.需要存档);
    EXPECT_EQ(Count(LogLevel::Info, "获取存档失败:"), 1);
}

TEST_F(SaveDataTest, AnUnusableDataFolderIsSaidOnceAndNothingIsWritten) {
    // A folder cannot be made beneath a regular file, whatever rights the process has, which makes
    // this data folder unusable.
    WriteBytes(data->path() / "plain-file", "x");
    Application::SetPersistentDataFolder((data->path() / "plain-file" / "sub").string());
    allowErrors = true;
    SettingData s;
    s.Load();
    EXPECT_FALSE(s.Save());
    EXPECT_FALSE(s.数据改变存档([](SettingData& d) { d.MainVolume = 1; }));
    EXPECT_EQ(Count(LogLevel::Error, "Saving is off"), 1);
    // One load and two saves hit the same problem, yet a single error is logged in total, so the
    // report is not repeated.
    EXPECT_EQ(log->Count(LogLevel::Error), 1);
}

TEST_F(SaveDataTest, CopyDataFromCopiesEveryFieldAndNoFieldIsMarked) {
    SettingData a, b;
    a.需要存档 = true;
    a.显示Log = false;
    a.UIVolume = 3;
    // The target comes first and the source second. The save mark is copied too, although it is
    // not written to files.
    SaveDataSystem::CopyDataFrom(b, a);
    EXPECT_TRUE(b.需要存档);
    EXPECT_FALSE(b.显示Log);
    EXPECT_EQ(b.UIVolume, 3);
    EXPECT_TRUE(SaveDataSystem::GetAllFieldNames(a).empty());
}

}  // namespace
