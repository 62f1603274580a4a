// The file store under every save: atomic replace, failures that leave the old bytes, damaged
// files set aside, and which names count as plain file names.
#include <cerrno>

#include "persistence/SafeFile.h"
#include "tests/persistence/persistence_fixture.h"

using namespace hs;
using namespace persistencetest;

namespace {

class SafeFileTest : public PersistenceTest {};

TEST_F(SafeFileTest, WriteReplacesTheWholeFileAndLeavesNoTemporary) {
    fs::path f = data->path() / "a.json";
    WriteBytes(f, std::string(5000, 'x'));
    ASSERT_TRUE(SafeFile::Write(f.string(), "{}"));
    EXPECT_EQ(ReadBytes(f), "{}");
    EXPECT_EQ(Entries(data->path()), std::vector<std::string>{"a.json"});
}

TEST_F(SafeFileTest, AFailedWriteAtAnyStageLeavesTheOldFileByteForByte) {
    fs::path f = data->path() / "SettingData.json";
    const std::string old = "{\n    \"最高记录\": 12.5\n}";
    struct Case { SafeFile::Stage stage; int error; const char* says; };
    const Case cases[] = {
        {SafeFile::Stage::Open, EACCES, "Permission denied"},
        {SafeFile::Stage::Write, ENOSPC, "No space left on device"},
        {SafeFile::Stage::Sync, EIO, "Input/output error"},
        {SafeFile::Stage::Rename, EROFS, "Read-only file system"},
    };
    for (const Case& c : cases) {
        WriteBytes(f, old);
        SafeFile::FailNextWrite(c.stage, c.error);
        FileResult r = SafeFile::Write(f.string(), "{\"最高记录\": 99}");
        EXPECT_FALSE(r.ok) << c.says;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(f.string()), std::string::npos) << r.error;
        EXPECT_EQ(ReadBytes(f), old) << c.says;
        EXPECT_EQ(Entries(data->path()), std::vector<std::string>{"SettingData.json"}) << c.says;
    }
}

TEST_F(SafeFileTest, AMissingFolderOrAFileInItsPlaceIsAnErrorNotACrash) {
    WriteBytes(data->path() / "file", "x");
    for (fs::path target : {data->path() / "nope" / "a.json", data->path() / "file" / "a.json"}) {
        FileResult r = SafeFile::Write(target.string(), "{}");
        EXPECT_FALSE(r.ok) << target;
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_EQ(ReadBytes(data->path() / "file"), "x");
}

TEST_F(SafeFileTest, ReadTellsMissingFromNotAFile) {
    fs::create_directories(data->path() / "dir.json");
    EXPECT_EQ(SafeFile::Read((data->path() / "none.json").string()).status, FileRead::Status::Missing);
    EXPECT_EQ(SafeFile::Read((data->path() / "dir.json").string()).status, FileRead::Status::NotAFile);
    WriteBytes(data->path() / "ok.json", "[1]");
    FileRead r = SafeFile::Read((data->path() / "ok.json").string());
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.text, "[1]");
}

TEST_F(SafeFileTest, SetAsideKeepsTheBytesAndOnlyTheThreeNewestCopies) {
    fs::path f = data->path() / "SettingData.json";
    std::vector<std::string> kept;
    for (int i = 0; i < 5; ++i) {
        WriteBytes(f, "damaged " + std::to_string(i));
        std::string aside = SafeFile::SetAside(f.string());
        ASSERT_FALSE(aside.empty());
        EXPECT_FALSE(fs::exists(f));
        EXPECT_EQ(ReadBytes(aside), "damaged " + std::to_string(i));
        kept.push_back(aside);
    }
    auto names = Entries(data->path());
    ASSERT_EQ(names.size(), 3u);
    for (int i = 2; i < 5; ++i) EXPECT_TRUE(fs::exists(kept[static_cast<size_t>(i)])) << kept[static_cast<size_t>(i)];
    EXPECT_EQ(SafeFile::SetAside(f.string()), "") << "nothing to move";
    fs::create_directories(data->path() / "dir");
    EXPECT_EQ(SafeFile::SetAside((data->path() / "dir").string()), "") << "folders stay where they are";
}

TEST_F(SafeFileTest, PlainFileNames) {
    struct Case { std::string name; bool plain; };
    const std::vector<Case> cases = {
        {"20240101_120000.json", true},
        {"新存档.json", true},
        {"a..json", false},
        {"", false},
        {".", false},
        {"..", false},
        {"../SettingData.json", false},
        {"/etc/passwd", false},
        {"sub/x.json", false},
        {"a\\b.json", false},
        {std::string("a\0b", 3), false},
        {std::string(255, 'a'), true},
        {std::string(256, 'a'), false},
        {"bad\xff.json", false},
        {"\xc0\xaf.json", false},  // an overlong '/'
        {"\xed\xa0\x80.json", false},  // a surrogate
    };
    for (auto& c : cases) EXPECT_EQ(SafeFile::IsPlainFileName(c.name), c.plain) << "\"" << c.name << "\"";
}

}  // namespace
