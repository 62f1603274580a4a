// Whole-file writes: a file appears complete or the old one stays, it keeps its mode, no link
// planted beside it is ever followed, and every failure says why.
#include "engine/platform/file_output.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace hs {
namespace {

namespace fs = std::filesystem;

class FileOutput : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter separates the tests of one process, and the process id separates processes,
        // so no two running tests share a folder.
        static std::atomic<int> n{0};
        dir = fs::temp_directory_path() / ("hs_file_output_" + std::to_string(getpid()) + "_" + std::to_string(n++));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // A test may have taken write permission from the folder, and without it the entries could
        // not be removed. The error code overloads keep a failed cleanup from throwing.
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    // A file that cannot be opened reads as an empty string, so compare against content that is
    // not empty.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Only the files a test made itself: no temporary file may be left behind.
    std::vector<std::string> Names() const {
        // Directory iteration has no fixed order, so the names are sorted to compare with a
        // literal list. Subfolders are listed by name but not entered.
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir;
    // The explicit length keeps the zero byte: built from the pointer alone, the string would end
    // after seven of its nine bytes.
    const std::string bytes{"\x89PNG\x01\x02\x03\x00\x04", 9};
};

// Both ways of writing: the whole file at once, and piece by piece (the scrambler's way).
using Writer = std::function<FileResult(const std::string& path, const std::string& bytes)>;
struct NamedWriter {
    const char* name;
    Writer write;
};
const std::vector<NamedWriter>& Writers() {
    static const std::vector<NamedWriter> writers = {
        {"whole", [](const std::string& p, const std::string& b) { return WriteFileWhole(p, b); }},
        {"pieces",
         [](const std::string& p, const std::string& b) {
             // The first failing call ends the write and its result is returned, leaving w to go
             // out of scope uncommitted. The failure test relies on this path leaving no temporary
             // file.
             FileWriter w;
             if (FileResult r = w.Open(p); !r) return r;
             // Nine bytes make three appends, "x" makes a single short one, and an empty string
             // would go straight from Open to Commit.
             for (size_t at = 0; at < b.size(); at += 3)
                 if (FileResult r = w.Append(std::string_view(b).substr(at, 3)); !r) return r;
             return w.Commit();
         }},
    };
    return writers;
}

TEST_F(FileOutput, AReplacedFileKeepsItsModeAndANewOneGetsTheUsualOne) {
    // umask can only be read by setting it, so the second call puts the real value back at once.
    const mode_t mask = umask(022);
    umask(mask);
    for (const NamedWriter& w : Writers()) {
        const fs::path target = dir / (std::string(w.name) + ".json");
        ASSERT_TRUE(w.write(target.string(), bytes)) << w.name;
        EXPECT_EQ(Read(target), bytes) << w.name;
        struct stat st {};
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        // The mask drops the file type bits that st_mode also carries. With a umask of 022 a new
        // file gets 0644, with 077 it gets 0600.
        EXPECT_EQ(st.st_mode & 07777, 0644u & ~mask) << w.name << ": a new file";
        // 0444 matters most: a normal user could not open such a file for writing, yet replacing
        // it must work and must leave it read-only.
        for (mode_t mode : {0600u, 0640u, 0755u, 0444u}) {
            ASSERT_EQ(chmod(target.c_str(), mode), 0);
            ASSERT_TRUE(w.write(target.string(), "x")) << w.name << " " << std::oct << mode;
            EXPECT_EQ(Read(target), "x");
            ASSERT_EQ(stat(target.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, mode) << w.name << ": replacing a file of mode " << std::oct << mode;
        }
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"pieces.json", "whole.json"}));
}

// A link planted under the name a temporary file would have had (the old scheme used the process
// id, which anyone can guess): a save must neither write through it nor become a link itself.
TEST_F(FileOutput, ALinkPlantedAtATemporaryNameIsNeverFollowed) {
    const fs::path outside = dir / "outside";
    fs::create_directories(outside);
    for (const NamedWriter& w : Writers()) {
        const fs::path victim = outside / (std::string(w.name) + ".victim");
        std::ofstream(victim) << "precious";
        const fs::path target = dir / (std::string(w.name) + ".json");
        std::ofstream(target) << "old";
        // For the target whole.json and process 1234 this is ".whole.json.1234". The links below
        // cover that name with and without a 16-digit part, and a name without any process id.
        const std::string guessed = "." + target.filename().string() + "." + std::to_string(getpid());
        for (const std::string& name :
             {guessed + ".tmp", guessed + ".0000000000000000.tmp", "." + target.filename().string() + ".tmp"})
            fs::create_symlink(victim, dir / name);
        ASSERT_TRUE(w.write(target.string(), "new")) << w.name;
        EXPECT_EQ(Read(victim), "precious") << w.name << ": the file outside was written through a link";
        EXPECT_FALSE(fs::is_symlink(target)) << w.name << ": the record became a link";
        EXPECT_EQ(Read(target), "new") << w.name;
        // The link carries the id of this running process, so the sweep of dead processes'
        // temporaries must leave it alone as well.
        EXPECT_TRUE(fs::is_symlink(dir / (guessed + ".tmp"))) << w.name;
    }
}

TEST_F(FileOutput, TemporaryNamesDifferEvenForTheSameTargetAtOnce) {
    const fs::path target = dir / "a.json";
    FileWriter first, second;
    ASSERT_TRUE(first.Open(target.string()));
    ASSERT_TRUE(second.Open(target.string()));
    // The target does not exist before a commit, so the folder holds just the two temporaries.
    const std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 2u);
    for (const std::string& n : names) {
        EXPECT_EQ(n.rfind(".a.json." + std::to_string(getpid()) + ".", 0), 0u) << n;
        // The name is the prefix, the process id, a dot, 16 characters and ".tmp". For process
        // 1234 that is 8 + 4 + 1 + 16 + 4 = 33.
        EXPECT_EQ(n.size(), std::string(".a.json.").size() + std::to_string(getpid()).size() + 1 + 16 + 4) << n;
    }
    ASSERT_TRUE(first.Append("one"));
    ASSERT_TRUE(second.Append("two"));
    // Each commit puts its own complete file in place, so the later one wins and the contents
    // never mix.
    ASSERT_TRUE(first.Commit());
    ASSERT_TRUE(second.Commit());
    EXPECT_EQ(Read(target), "two");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.json"});
}

TEST_F(FileOutput, TemporariesOfProcessesThatDiedAreSweptOthersKept) {
    const pid_t dead = fork();
    // _exit skips the exit handlers and buffered output the child inherited from the test process.
    if (dead == 0) _exit(0);
    ASSERT_GT(dead, 0);
    // Until it is waited for, an exited child stays in the process table as a zombie and its id
    // still looks alive.
    waitpid(dead, nullptr, 0);
    const std::string d = std::to_string(dead), live = std::to_string(getppid());
    // Both name forms are swept, with and without the 16-digit part. The second belongs to another
    // target, so writing a.json cleans up the folder and not just its own leftovers.
    const std::vector<std::string> stale = {".a.json." + d + ".0123456789abcdef.tmp", ".b.json." + d + ".tmp"};
    // The parent serves as a live process other than this one. The other two names hold no process
    // id, so nothing says they are abandoned temporaries.
    const std::vector<std::string> kept = {".a.json." + live + ".0123456789abcdef.tmp", "notes.tmp", ".x.tmp"};
    for (auto* list : {&stale, &kept})
        for (const std::string& n : *list) std::ofstream(dir / n) << "x";
    ASSERT_TRUE(WriteFileWhole((dir / "a.json").string(), "{}"));
    for (const std::string& n : stale) EXPECT_FALSE(fs::exists(dir / n)) << n;
    for (const std::string& n : kept) EXPECT_TRUE(fs::exists(dir / n)) << n;
}

TEST_F(FileOutput, LinksAtTheTargetAreFollowedOnlyForAPathTheUserNamed) {
    const fs::path real = dir / "real.png", link = dir / "link.png";
    std::ofstream(real) << "old";
    fs::create_symlink(real, link);
    // Renaming onto a link replaces the link itself, so keeping it means the write has to land on
    // the file it points at.
    ASSERT_TRUE(WriteFileWhole(link.string(), bytes, {.followUserPath = true}));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(real), bytes);

    // The program's own file: the link is replaced, whatever it points at stays.
    ASSERT_TRUE(WriteFileWhole(link.string(), "own"));
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(Read(link), "own");
    // Still the bytes of the first write: "own" went into the new file at the link's place.
    EXPECT_EQ(Read(real), bytes);
}

TEST_F(FileOutput, AFailedWriteAtAnyStageLeavesTheOldFileByteForByte) {
    const fs::path f = dir / "SettingData.json";
    const std::string old = "{\n    \"最高记录\": 12.5\n}";
    struct Case {
        FileWriteStage stage;
        int error;
        const char* says;
    };
    const Case cases[] = {
        {FileWriteStage::Open, EACCES, "Permission denied"},
        {FileWriteStage::Write, ENOSPC, "No space left on device"},
        {FileWriteStage::Sync, EIO, "Input/output error"},
        {FileWriteStage::Rename, EROFS, "Read-only file system"},
    };
    for (const NamedWriter& w : Writers()) {
        for (const Case& c : cases) {
            // Each round starts from the same old content, so a failure in one case cannot hide
            // behind the result of the one before.
            std::ofstream(f, std::ios::binary | std::ios::trunc) << old;
            // The failure applies to the next write only and is armed again each round. With the
            // piecewise writer it may surface in any of its calls, and the result must still reach
            // the caller.
            FailNextFileWrite(c.stage, c.error);
            FileResult r = w.write(f.string(), "{\"最高记录\": 99}");
            EXPECT_FALSE(r.ok) << w.name << " " << c.says;
            EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
            EXPECT_NE(r.error.find(f.string()), std::string::npos) << r.error;
            EXPECT_EQ(Read(f), old) << w.name << " " << c.says;
            // Holds for the Rename stage too, where the temporary file is already complete and has
            // to be removed again.
            EXPECT_EQ(Names(), std::vector<std::string>{"SettingData.json"}) << w.name << " " << c.says;
        }
    }
}

TEST_F(FileOutput, PathsThatCannotBeWrittenAreRefusedWithTheReason) {
    std::ofstream(dir / "file") << "x";
    struct Case {
        std::string path, reason;
    };
    // The fourth path uses a regular file as a folder. The last one fails even for root, because
    // the kernel lets nobody create files in /proc.
    const std::vector<Case> cases = {
        {"", "no file name given"},
        {(dir / "missing" / "shot.png").string(), "the folder " + (dir / "missing").string() + " does not exist"},
        {dir.string(), dir.string() + " is a folder"},
        {(dir / "file" / "shot.png").string(), "Not a directory"},
        {"/proc/housestack-test.png", "cannot create files in the folder /proc"},
    };
    for (const Case& c : cases) {
        FileResult check = CheckFileWritable(c.path);
        EXPECT_FALSE(check) << c.path;
        EXPECT_NE(check.error.find(c.reason), std::string::npos) << c.path << ": " << check.error;
        // The check must give the exact reason, while the write itself only has to fail with some
        // message.
        FileResult write = WriteFileWhole(c.path, bytes);
        EXPECT_FALSE(write) << c.path;
        EXPECT_FALSE(write.error.empty()) << c.path;
    }
    EXPECT_EQ(Read(dir / "file"), "x");
}

TEST_F(FileOutput, AReadOnlyFolderIsRefusedAndItsFileKept) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const fs::path target = dir / "shot.png";
    std::ofstream(target) << "old";
    // Without write permission no entry can be created or replaced, while read and execute still
    // let the test read the old file afterwards.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    FileResult check = CheckFileWritable(target.string());
    EXPECT_FALSE(check);
    EXPECT_NE(check.error.find("Permission denied"), std::string::npos) << check.error;
    EXPECT_FALSE(WriteFileWhole(target.string(), bytes));
    EXPECT_EQ(Read(target), "old");
}

// A device that is always full: the error is the system's, never a quiet success.
TEST_F(FileOutput, AFullDeviceIsAnError) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    EXPECT_TRUE(CheckFileWritable("/dev/full")) << "it opens; the write fails";
    // Writing to /dev/full always fails with ENOSPC. The path counts as named by the user, so the
    // device is to be written to and not swapped for a regular file.
    FileResult r = WriteFileWhole("/dev/full", bytes, {.followUserPath = true});
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("No space left on device"), std::string::npos) << r.error;
    EXPECT_TRUE(fs::is_character_file("/dev/full")) << "the device itself must never be replaced";
}

// A disk that fills up halfway through, played by a file size limit: the old file stays whole
// and nothing is left beside it.
TEST_F(FileOutput, AWriteCutShortKeepsTheOldFileAndLeavesNoTemporaryFile) {
    const fs::path target = dir / "shot.png";
    std::ofstream(target) << "old";
    // 65536 bytes of value 7, sixteen times the limit set below, so the write is certain to run
    // into it.
    const std::string big(64 * 1024, 7);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with EFBIG, the "File too large" checked below.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; an unprivileged process could not raise the hard one again.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    FileResult r = WriteFileWhole(target.string(), big);
    // The limit goes back before any expectation runs, since it applies to every file the process
    // writes, including a test report. The signal handler follows once nothing can trip the small
    // limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("File too large"), std::string::npos) << r.error;
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"shot.png"});
}

}  // namespace
}  // namespace hs
