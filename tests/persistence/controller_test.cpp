// The save-slot controller: start-up cleaning of the save list in both modes, slot and new saves,
// clearing, the automatic save of the settings, and save names that come from a file.
#include <cerrno>
#include <thread>

#include "engine/core/core.h"
#include "persistence/PlayersDataController.h"
#include "persistence/SaveFailures.h"
#include "persistence/SaveNotices.h"
#include "persistence/Settings.h"
#include "tests/persistence/persistence_fixture.h"
#include "toolkit/SaveNoticeToasts.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::toolkit;
using namespace persistencetest;

namespace {

// Fixture that turns the notices sent during a test into toast texts, so a test can compare what
// the player would read. Tests plant files with Save and WriteList before Start, because the
// controller reads the list while it starts.
class ControllerTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        notices = SaveNotices::Listen([this](const SaveNotice& n) { toasts.push_back(SaveNoticeToasts::Text(n)); });
    }
    void TearDown() override {
        // The callback holds this, so it is taken off before the base class tears down. A listener
        // of 0 means the test registered none with Settings.
        SaveNotices::Unlisten(notices);
        if (listener) Settings::Unlisten(listener);
        PersistenceTest::TearDown();
    }
    /// A controller with the given designer values, started as the program starts it.
    PlayersDataController* Start(存档模式 mode = 存档模式::无限模式, int fileMax = 6) {
        SceneObject* go = SceneObject::Create("Data");
        // The object stays inactive while the component is added, so 模式 and FileMax are already
        // set when SetActive(true) starts the controller. Set any later, start-up would have run
        // on the default values.
        go->SetActive(false);
        auto* c = go->Add<PlayersDataController>();
        c->模式 = mode;
        c->FileMax = fileMax;
        go->SetActive(true);
        return c;
    }
    // The raw bytes, not parsed JSON, so the expected lists must match the written form exactly,
    // down to having no spaces after commas.
    std::string List() const { return ReadBytes(data->Save("FileData.json")); }
    // Writes a save file without listing it; a test that wants it found also calls WriteList. The
    // name goes into the JSON unescaped, so it must hold no quotes or backslashes.
    void Save(const std::string& name, int gold = 0) {
        WriteBytes(data->Save("FileData/" + name),
                   "{\"FileName\": \"" + name + "\", \"金币\": " + std::to_string(gold) + "}");
    }
    void WriteList(const std::string& json) { WriteBytes(data->Save("FileData.json"), json); }
    std::vector<std::string> toasts;
    int listener = 0;
    int notices = 0;
};

TEST_F(ControllerTest, FirstStartWritesAnEmptyListAndTakesTheDefaults) {
    int audio = 0;
    // What the audio system hears from the settings service: the records, once they are loaded.
    listener = Settings::Listen([&audio](const RecordChange<SettingData>& c) {
        // A change that carries an earlier record is passed over, so the count stays at 1 however
        // often the settings change afterwards.
        if (c.before) return;
        ++audio;
        // This runs while Start is still under way, so Instance must be set before the loaded
        // settings are announced.
        EXPECT_EQ(PlayersDataController::Instance->SettingData.MainVolume, 100);
    });
    auto* c = Start();
    EXPECT_EQ(PlayersDataController::Instance, c);
    EXPECT_EQ(List(), "[]");
    EXPECT_EQ(audio, 1) << "the audio system starts right after the records";
    EXPECT_FALSE(c->是否有存档());
    EXPECT_EQ(Count(LogLevel::Info, "没有存档文件"), 2);  // the list, and the settings record
}

TEST_F(ControllerTest, SlotModeStartsWithFileMaxEmptySlots) {
    auto* c = Start(存档模式::栏位模式, 6);
    EXPECT_EQ(List(), R"(["","","","","",""])");
    // Six empty names already count as having saves, while the empty list of the other mode does
    // not.
    EXPECT_TRUE(c->是否有存档());
    EXPECT_EQ(Count(LogLevel::Info, "获取存档失败:"), 1) << "slot 0 is empty";
}

TEST_F(ControllerTest, VanishedSavesAreDroppedAndTheNewestIsLoaded) {
    Save("20240103_000000.json", 3);
    Save("20240101_000000.json", 1);
    WriteList(R"(["20240103_000000.json","20240102_000000.json","20240101_000000.json"])");
    auto* c = Start();
    // 20240102 is listed but has no file, so it goes and the other two keep their order. The front
    // entry is the one loaded, hence 3 gold and not 1.
    EXPECT_EQ(c->所有存档, (std::vector<std::string>{"20240103_000000.json", "20240101_000000.json"}));
    EXPECT_EQ(List(), R"(["20240103_000000.json","20240101_000000.json"])");
    EXPECT_EQ(c->PlayersSaveData.金币, 3);
}

TEST_F(ControllerTest, SlotModeCutsALongListToFileMax) {
    std::string list = "[";
    for (int i = 0; i < 8; ++i) list += std::string(i ? "," : "") + "\"\"";
    WriteList(list + "]");
    auto* c = Start(存档模式::栏位模式, 6);
    EXPECT_EQ(c->所有存档.size(), 6u);
}

TEST_F(ControllerTest, NamesFromTheListFileThatAreNotPlainMatchNoSave) {
    WriteBytes(data->path() / "outside.json", R"({"金币": 999})");
    WriteBytes(data->Save("SettingData.json"), R"({"MainVolume": 1})");
    Save("20240101_000000.json", 4);
    // In the raw string the escapes reach the JSON parser: one name becomes a\b.json, another a
    // single NUL character. The number and the null are not names at all. Only the last entry is
    // both plain and backed by a file, so its 4 gold is loaded; 999 would show that a path had
    // been followed.
    WriteList(R"(["../../outside.json","../SettingData.json","/etc/passwd","a\\b.json","\u0000","..",)"
              R"("", 5, null, "20240101_000000.json"])");
    auto* c = Start();
    EXPECT_EQ(c->所有存档, std::vector<std::string>{"20240101_000000.json"});
    EXPECT_EQ(c->PlayersSaveData.金币, 4);
    c->加载指定存档("../../outside.json");
    // A name without a match leaves a fresh record with 0 gold, not the 4 loaded before.
    EXPECT_EQ(c->PlayersSaveData.金币, 0) << "no save matched";
    EXPECT_EQ(ReadBytes(data->path() / "outside.json"), R"({"金币": 999})");
}

TEST_F(ControllerTest, ADamagedListIsKeptAsideAndReadAsEmpty) {
    WriteList(R"(["20240101_000000.json", )");
    allowErrors = true;
    auto* c = Start();
    EXPECT_TRUE(c->所有存档.empty());
    EXPECT_EQ(List(), "[]");
    bool kept = false;
    // The copy's name ends in a suffix the test does not know, so it is found by its prefix; rfind
    // with position 0 matches only at the start.
    for (auto& n : Entries(data->Save()))
        if (n.rfind("FileData.json.damaged-", 0) == 0)
            kept = ReadBytes(data->Save(n)) == R"(["20240101_000000.json", )";
    EXPECT_TRUE(kept);
}

TEST_F(ControllerTest, AListThatCanNeitherBeReadNorSetAsideIsNotWrittenOver) {
    Save("20240101_000000.json");
    const std::string list = R"(["20240101_000000.json"])";
    WriteList(list);
    BlockSettingAside(data->Save("FileData.json"));
    allowErrors = true;
    // The read fails once and the file cannot be moved away, so the empty list in memory says
    // nothing about the one on disk. Writing it would lose the listed name, and the refusal must
    // outlast start-up: the later explicit save is turned down too.
    SafeFile::FailNextRead(EIO);
    auto* c = Start();
    EXPECT_TRUE(c->所有存档.empty());
    EXPECT_EQ(List(), list);
    EXPECT_EQ(Count(LogLevel::Error, "the save list was not saved"), 1);
    EXPECT_FALSE(c->保存存档列表());
    EXPECT_EQ(List(), list);
}

TEST_F(ControllerTest, ASeventhNewSaveDropsTheOldestFromTheListButNotFromTheDisk) {
    std::string list = "[";
    // Counts down so that the list runs newest first, from 20200106 to 20200101. The new save goes
    // to the front, which pushes 20200101 out and leaves 20200102 last.
    for (int i = 6; i >= 1; --i) {
        std::string n = "2020010" + std::to_string(i) + "_000000.json";
        Save(n);
        list += std::string(i == 6 ? "" : ",") + "\"" + n + "\"";
    }
    WriteList(list + "]");
    auto* c = Start();
    ASSERT_EQ(c->所有存档.size(), 6u);
    c->新建一个存档();
    ASSERT_EQ(c->所有存档.size(), 6u);
    EXPECT_EQ(c->所有存档.front(), c->PlayersSaveData.FileName);
    EXPECT_EQ(c->所有存档.back(), "20200102_000000.json");
    EXPECT_TRUE(fs::exists(data->Save("FileData/20200101_000000.json")));
    EXPECT_TRUE(fs::exists(data->Save("FileData/" + c->PlayersSaveData.FileName)));
    EXPECT_EQ(toasts, std::vector<std::string>{"存档成功!"});
}

TEST_F(ControllerTest, SlotSaveDeleteAndSlotsThatDoNotExist) {
    auto* c = Start(存档模式::栏位模式, 6);
    c->PlayersSaveData.金币 = 8;
    ASSERT_TRUE(c->栏位存档(2));
    const std::string name = c->所有存档[2];
    EXPECT_TRUE(fs::exists(data->Save("FileData/" + name)));
    EXPECT_EQ(List(), "[\"\",\"\",\"" + name + "\",\"\",\"\",\"\"]");
    ASSERT_TRUE(c->栏位删除(2));
    EXPECT_EQ(List(), R"(["","","","","",""])");
    EXPECT_TRUE(fs::exists(data->Save("FileData/" + name))) << "the file stays";
    allowErrors = true;
    // The file left by the deletion is removed first, so that anything found in the folder
    // afterwards must come from the refused calls. With FileMax 6 the slots are 0 to 5, so 6 is
    // the first one past the end.
    fs::remove(data->Save("FileData/" + name));
    EXPECT_FALSE(c->栏位存档(6));
    EXPECT_FALSE(c->栏位存档(-1));
    EXPECT_FALSE(c->栏位删除(9));
    EXPECT_TRUE(Entries(data->Save("FileData")).empty()) << "no file for a slot that does not exist";
    EXPECT_EQ(toasts, (std::vector<std::string>{"存档成功!", "删除存档!"}));
}

TEST_F(ControllerTest, SaveAfterClearingFailsForWantOfAName) {
    Save("20240101_000000.json");
    WriteList(R"(["20240101_000000.json"])");
    auto* c = Start();
    WriteBytes(data->path() / "keep.txt", "mine");
    c->清空存档();
    EXPECT_TRUE(Entries(data->Save("FileData")).empty());
    EXPECT_EQ(List(), "[]");
    EXPECT_EQ(ReadBytes(data->path() / "keep.txt"), "mine");
    expectedErrors = {"存档失败!"};
    EXPECT_FALSE(c->存档());
}

TEST_F(ControllerTest, ClearingNeverFollowsALinkOutOfTheSaveFolder) {
    auto* c = Start();
    fs::path outside = data->path() / "elsewhere";
    WriteBytes(outside / "precious.txt", "mine");
    fs::create_directories(data->Save("FileData"));
    // First case: the link lies inside the folder. Clearing must remove the link itself and leave
    // its target alone.
    fs::create_directory_symlink(outside, data->Save("FileData/link"));
    c->清空存档();
    EXPECT_EQ(ReadBytes(outside / "precious.txt"), "mine");
    EXPECT_TRUE(Entries(data->Save("FileData")).empty());

    fs::remove_all(data->Save("FileData"));
    // Second case: the save folder itself is the link, so even listing its entries would reach the
    // outside files.
    fs::create_directory_symlink(outside, data->Save("FileData"));
    allowErrors = true;
    c->清空存档();
    EXPECT_EQ(ReadBytes(outside / "precious.txt"), "mine");
}

TEST_F(ControllerTest, UnusedSavesAreClearedButListedOnesAndDamagedCopiesStay) {
    auto* c = Start();
    Save("a.json");
    Save("b.json");
    WriteBytes(data->Save("FileData/a.json.damaged-20240101_000000"), "x");
    fs::create_directories(data->Save("FileData/sub"));
    // Of the four entries only b.json goes: a.json is named in the argument, the damaged copy may
    // be all that is left of a save, and sub is a directory.
    ASSERT_TRUE(c->清空无用存档({"a.json"}));
    EXPECT_EQ(Entries(data->Save("FileData")),
              (std::vector<std::string>{"a.json", "a.json.damaged-20240101_000000", "sub"}));
    EXPECT_EQ(Count(LogLevel::Warning, "b.json 与存档无关文件,已经被清理;"), 1);
}

TEST_F(ControllerTest, TheAutomaticSaveWritesMarkedSettingsEveryInterval) {
    auto* c = Start();
    c->SaveInterval = 2;
    Engine::RunFrames(1, 1.0f / 60);
    // 数据改变 only marks the record; the write is left to the automatic save, which clears 需要存档
    // again.
    c->SettingData.数据改变([](SettingData& d) { d.UIVolume = 42; });
    // The player record gets a name and a mark as well, so a missing name cannot be why its file
    // is absent at the end.
    c->PlayersSaveData.FileName = "20240101_000000.json";
    c->PlayersSaveData.数据改变([](PlayersSaveData& p) { p.金币 = 1; });
    // 3660 frames of a sixtieth of a second make 61 seconds of game time.
    Engine::RunFrames(60 * 61, 1.0f / 60);
    // A separate record loaded from disk shows that 42 reached the file and not just the
    // controller's memory.
    SettingData back;
    back.Load();
    EXPECT_EQ(back.UIVolume, 42);
    EXPECT_FALSE(c->SettingData.需要存档);
    EXPECT_FALSE(fs::exists(data->Save("FileData/20240101_000000.json"))) << "the player record waits for a save";
}

// A notice carries the facts, the words are the toolkit's: a failed write names the file and
// says why, a changed value its name and both values.
TEST_F(ControllerTest, NoticesCarryTheFileTheReasonAndTheValues) {
    auto* c = Start();
    allowErrors = true;
    std::vector<SaveNotice> got;
    const int id = SaveNotices::Listen([&](const SaveNotice& n) { got.push_back(n); });
    FailNextFileWrite(FileWriteStage::Write, ENOSPC);
    EXPECT_FALSE(c->SettingData.数据改变存档([](SettingData& d) { d.最高记录 = 2; }));
    // The new value comes first and the old one second, so the notice reads 2 before and 12 after.
    EXPECT_TRUE(c->PlayersSaveData.点数改变提示(12, 2, "钻石"));
    SaveNotices::Unlisten(id);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, SaveNotice::Kind::SaveFailed);
    EXPECT_EQ(got[0].file, data->Save("SettingData.json"));
    EXPECT_NE(got[0].reason.find("No space left on device"), std::string::npos) << got[0].reason;
    EXPECT_EQ(got[1].kind, SaveNotice::Kind::ValueChanged);
    EXPECT_EQ(got[1].name, "钻石");
    EXPECT_EQ(got[1].before, 2);
    EXPECT_EQ(got[1].after, 12);
    EXPECT_EQ(got[1].seconds, 3.0f);
}

// A disk that stays full through a game: every failed save is counted, each file's failure is
// said once (not once per save), and the player sees one toast; once a file is written again,
// its next failure is said again.
TEST_F(ControllerTest, FailedSavesAreCountedSaidOncePerFileAndShownOnce) {
    auto* c = Start();
    allowErrors = true;
    toasts.clear();
    for (int i = 0; i < 66; ++i) {
        // Each call arms one failure, so it is repeated for every save. The 66 here and the failed
        // list save below make 67.
        FailNextFileWrite(FileWriteStage::Write, ENOSPC);
        EXPECT_FALSE(c->SettingData.数据改变存档([i](SettingData& d) { d.最高记录 = float(i); }));
    }
    FailNextFileWrite(FileWriteStage::Rename, EIO);
    EXPECT_FALSE(c->保存存档列表());
    EXPECT_EQ(SaveFailures::Count(), 67);
    EXPECT_EQ(Count(LogLevel::Error, "SettingData was not saved"), 1);
    EXPECT_EQ(Count(LogLevel::Error, "the save list was not saved"), 1);
    // One error line for each of the two files, but a single toast for both.
    EXPECT_EQ(log->Count(LogLevel::Error), 2);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_NE(toasts[0].find("存档失败"), std::string::npos) << toasts[0];
    // First keeps the reason of the earliest failure, the full disk, although the list save failed
    // later with EIO.
    EXPECT_NE(SaveFailures::First().find("No space left on device"), std::string::npos) << SaveFailures::First();

    // A successful write makes the next failure of this file news again, so its log count rises to
    // 2. The toast does not come back.
    ASSERT_TRUE(c->SettingData.Save());
    FailNextFileWrite(FileWriteStage::Sync, EIO);
    EXPECT_FALSE(c->SettingData.Save());
    EXPECT_EQ(Count(LogLevel::Error, "SettingData was not saved"), 2);
    EXPECT_EQ(toasts.size(), 1u);
}

}  // namespace
