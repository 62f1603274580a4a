// Whole-file writes: a file appears complete or the old one stays, and every failure says why.
#include "engine/platform/file_output.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace hs {
namespace {

namespace fs = std::filesystem;

class FileOutput : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("hs_file_output_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Only the files a test made itself: no temporary file may be left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir;
    const std::vector<uint8_t> bytes{0x89, 'P', 'N', 'G', 1, 2, 3, 0, 4};
};

TEST_F(FileOutput, WritesTheWholeFileAndReplacesAnOldOneKeepingItsMode) {
    const fs::path target = dir / "shot.png";
    std::string err;
    ASSERT_TRUE(CheckFileWritable(target.string(), &err)) << err;
    ASSERT_TRUE(WriteFileWhole(target.string(), bytes, &err)) << err;
    EXPECT_EQ(Read(target), std::string(bytes.begin(), bytes.end()));

    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::vector<uint8_t> shorter{'x'};
    ASSERT_TRUE(WriteFileWhole(target.string(), shorter, &err)) << err;
    EXPECT_EQ(Read(target), "x");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names(), std::vector<std::string>{"shot.png"});
}

TEST_F(FileOutput, ALinkIsFollowedAndStaysALink) {
    const fs::path real = dir / "real.png", link = dir / "link.png";
    std::ofstream(real) << "old";
    fs::create_symlink(real, link);
    std::string err;
    ASSERT_TRUE(WriteFileWhole(link.string(), bytes, &err)) << err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(real), std::string(bytes.begin(), bytes.end()));
}

TEST_F(FileOutput, PathsThatCannotBeWrittenAreRefusedWithTheReason) {
    std::ofstream(dir / "file") << "x";
    struct Case {
        std::string path, reason;
    };
    const std::vector<Case> cases = {
        {"", "no file name given"},
        {(dir / "missing" / "shot.png").string(), "the folder " + (dir / "missing").string() + " does not exist"},
        {dir.string(), dir.string() + " is a folder"},
        {(dir / "file" / "shot.png").string(), "Not a directory"},
        {"/proc/housestack-test.png", "cannot create files in the folder /proc"},
    };
    for (const Case& c : cases) {
        std::string check, write;
        EXPECT_FALSE(CheckFileWritable(c.path, &check)) << c.path;
        EXPECT_NE(check.find(c.reason), std::string::npos) << c.path << ": " << check;
        EXPECT_FALSE(WriteFileWhole(c.path, bytes, &write)) << c.path;
        EXPECT_FALSE(write.empty()) << c.path;
    }
}

TEST_F(FileOutput, AReadOnlyFolderIsRefusedAndItsFileKept) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const fs::path target = dir / "shot.png";
    std::ofstream(target) << "old";
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    std::string err;
    EXPECT_FALSE(CheckFileWritable(target.string(), &err));
    EXPECT_NE(err.find("Permission denied"), std::string::npos) << err;
    EXPECT_FALSE(WriteFileWhole(target.string(), bytes, &err));
    EXPECT_EQ(Read(target), "old");
}

// A device that is always full: the error is the system's, never a quiet success.
TEST_F(FileOutput, AFullDeviceIsAnError) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    std::string err;
    EXPECT_TRUE(CheckFileWritable("/dev/full", &err)) << err;  // it opens; the write fails
    EXPECT_FALSE(WriteFileWhole("/dev/full", bytes, &err));
    EXPECT_NE(err.find("No space left on device"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_character_file("/dev/full")) << "the device itself must never be replaced";
}

// A disk that fills up halfway through, played by a file size limit: the old file stays whole
// and nothing is left beside it.
TEST_F(FileOutput, AWriteCutShortKeepsTheOldFileAndLeavesNoTemporaryFile) {
    const fs::path target = dir / "shot.png";
    std::ofstream(target) << "old";
    std::vector<uint8_t> big(64 * 1024, 7);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string err;
    const bool ok = WriteFileWhole(target.string(), big, &err);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_NE(err.find("File too large"), std::string::npos) << err;
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"shot.png"});
}

}  // namespace
}  // namespace hs
