// The file store under every save: reads that take only regular files within a limit, damaged
// files set aside, and which names count as plain file names. (Writing: file_output_test.)
#include <sys/stat.h>

#include <cerrno>

#include "persistence/SafeFile.h"
#include "tests/persistence/persistence_fixture.h"

using namespace hs;
using namespace hs::persistence;
using namespace persistencetest;

namespace {

// Checks how SafeFile reads, sets damaged files aside and judges plain file names. Read is run
// against files, folders, a pipe, a device and a link, and must report a status and a reason for
// each. FailNextRead arms one failure for the next read. SetAside moves a file to a new name
// beside it, and the cases follow both the moved bytes and how many copies remain. Tests work in
// the fixture's own data folder.
class SafeFileTest : public PersistenceTest {};

// Only a regular file within the limit is read; a pipe would wait for ever and /dev/zero never
// ends, so neither is even opened for reading.
TEST_F(SafeFileTest, ReadTakesOnlyARegularFileWithinTheLimit) {
    const fs::path d = data->path();
    fs::create_directories(d / "dir.json");
    ASSERT_EQ(mkfifo((d / "pipe.json").c_str(), 0600), 0);
    WriteBytes(d / "ok.json", "[1]");
    WriteBytes(d / "big.json", std::string(101, ' '));
    fs::create_symlink(d / "ok.json", d / "link.json");
    struct Case {
        std::string path;
        size_t limit;
        FileRead::Status status;
        const char* says;
    };
    // The large file has 101 bytes, so it is refused at a limit of 100 and read at 101: the limit
    // itself is allowed. A path that runs through a regular file counts as missing, and a link is
    // judged by its target.
    const std::vector<Case> cases = {
        {(d / "none.json").string(), 100, FileRead::Status::Missing, ""},
        {(d / "ok.json" / "x").string(), 100, FileRead::Status::Missing, ""},
        {(d / "dir.json").string(), 100, FileRead::Status::NotAFile, "not a regular file"},
        {(d / "pipe.json").string(), 100, FileRead::Status::NotAFile, "not a regular file"},
        {"/dev/zero", 100, FileRead::Status::NotAFile, "not a regular file"},
        {(d / "big.json").string(), 100, FileRead::Status::Error, "is larger than 100 bytes"},
        {(d / "big.json").string(), 101, FileRead::Status::Ok, ""},
        {(d / "ok.json").string(), 100, FileRead::Status::Ok, ""},
        {(d / "link.json").string(), 100, FileRead::Status::Ok, ""},
    };
    for (const Case& c : cases) {
        FileRead r = SafeFile::Read(c.path, c.limit);
        EXPECT_EQ(r.status, c.status) << c.path << " (limit " << c.limit << "): " << r.error;
        // Searching for an empty string succeeds at once, so cases without a message are checked
        // by status alone.
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.path << ": " << r.error;
    }
    EXPECT_EQ(SafeFile::Read((d / "ok.json").string()).text, "[1]");
    SafeFile::FailNextRead(EIO);
    FileRead failed = SafeFile::Read((d / "ok.json").string());
    EXPECT_EQ(failed.status, FileRead::Status::Error);
    EXPECT_NE(failed.error.find("Input/output error"), std::string::npos) << failed.error;
    EXPECT_TRUE(SafeFile::Read((d / "ok.json").string()).ok()) << "the seam fails one read only";
}

TEST_F(SafeFileTest, SetAsideKeepsTheBytesAndOnlyTheThreeNewestCopies) {
    fs::path f = data->path() / "SettingData.json";
    std::vector<std::string> kept;
    // Five copies can fall within one second, so a name made from the time alone would collide;
    // each copy needs its own.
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
    // Copies 0 and 1 are the oldest and have been dropped, leaving 2, 3 and 4.
    for (int i = 2; i < 5; ++i) EXPECT_TRUE(fs::exists(kept[static_cast<size_t>(i)])) << kept[static_cast<size_t>(i)];
    // An empty result means nothing was moved, as with the missing file here and the folder below.
    EXPECT_EQ(SafeFile::SetAside(f.string()), "") << "nothing to move";
    fs::create_directories(data->path() / "dir");
    EXPECT_EQ(SafeFile::SetAside((data->path() / "dir").string()), "") << "folders stay where they are";
}

TEST_F(SafeFileTest, PlainFileNames) {
    struct Case {
        std::string name;
        bool plain;
    };
    // Length is counted in bytes, 255 at most. Two dots in a row are refused even inside a name,
    // as are both kinds of slash, a zero byte and malformed UTF-8.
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
        {"\xc0\xaf.json", false},      // an overlong '/'
        {"\xed\xa0\x80.json", false},  // a surrogate
    };
    for (auto& c : cases) EXPECT_EQ(SafeFile::IsPlainFileName(c.name), c.plain) << "\"" << c.name << "\"";
}

}  // namespace
