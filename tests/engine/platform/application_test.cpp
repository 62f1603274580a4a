/*
 * Checks the process-wide state behind Application: where the persistent data folder lies, what is
 * handed to the desktop's opener, focus notifications and the frame rate target, plus a few facts
 * from DeviceInfo. The fixture gives each test an empty temporary folder and swaps the spawn
 * function for one that records the argument list and reports success, so tests can inspect a
 * launch without making one. Application is reached through static calls, so its state is reset on
 * both sides of a test. Tests that depend on HOME or XDG_DATA_HOME change them through a scoped
 * guard that puts the old values back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "engine/platform/device_info.h"
#include "tests/testing/engine_fixture.h"

namespace hs {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for the scope of a test.
class ScopedEnv {
public:
    // The old value is copied before the change, because setenv and unsetenv may invalidate the
    // pointer getenv returned. A null value unsets the variable, which is not the same as setting
    // it to an empty string.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // had_ separates a variable that was unset from one that was set but empty; old_ is empty in
    // both cases.
    ~ScopedEnv() {
        if (had_) setenv(name_.c_str(), old_.c_str(), 1);
        else unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    bool had_ = false;
};

class ApplicationTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::ResetState();
        // The process id keeps test processes running side by side apart; remove_all clears what
        // an earlier process with the same id may have left.
        tmp = fs::temp_directory_path() / ("hs_app_test_" + std::to_string(getpid()));
        fs::remove_all(tmp);
        fs::create_directories(tmp);
        // The lambda holds a pointer to this fixture, so it must not be called once the fixture is
        // gone.
        Application::SetSpawnFunction([this](const std::vector<std::string>& argv, std::string*) {
            spawned.push_back(argv);
            return true;
        });
    }
    void TearDown() override {
        Application::ResetState();
        fs::remove_all(tmp);
        EngineTest::TearDown();
    }
    fs::path tmp;
    std::vector<std::vector<std::string>> spawned;
};

TEST_F(ApplicationTest, PersistentDataFolderFollowsOverrideThenXdgThenHome) {
    std::string home = (tmp / "home").string();
    std::string xdg = (tmp / "xdg").string();
    ScopedEnv h("HOME", home.c_str());
    struct Case {
        const char* xdg;
        std::string override;
        std::string expected;
    };
    // An override beats XDG_DATA_HOME, which beats HOME. The last case also shows that a trailing
    // slash is dropped: "mine/" comes back as "mine".
    const std::vector<Case> cases = {
        {nullptr, "", home + "/.local/share/housestack"},
        {xdg.c_str(), "", xdg + "/housestack"},
        {"relative/dir", "", home + "/.local/share/housestack"},  // XDG says: ignore relative values
        {xdg.c_str(), (tmp / "mine/").string(), (tmp / "mine").string()},
    };
    for (auto& c : cases) {
        ScopedEnv x("XDG_DATA_HOME", c.xdg);
        Application::SetPersistentDataFolder(c.override);
        EXPECT_EQ(Application::persistentDataFolder(), c.expected)
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " override=" << c.override;
        // Nothing in the test creates these folders, so they exist only because setting or asking
        // for the path makes the missing levels.
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.expected;
    }
}

TEST_F(ApplicationTest, DataDirStartingWithATildeIsUnderHome) {
    std::string home = (tmp / "home").string();
    ScopedEnv h("HOME", home.c_str());
    Application::SetPersistentDataFolder("~/x");
    EXPECT_EQ(Application::persistentDataFolder(), home + "/x");
    Application::SetPersistentDataFolder("~");
    EXPECT_EQ(Application::persistentDataFolder(), home);
    // A tilde counts only at the start; inside a name it is an ordinary character.
    Application::SetPersistentDataFolder((tmp / "a~b").string());
    EXPECT_EQ(Application::persistentDataFolder(), (tmp / "a~b").string());
}

TEST_F(ApplicationTest, DataFolderCheckSaysWhyItCannotBeUsed) {
    std::ofstream(tmp / "file") << "x";
    struct Case {
        std::string dir;
        bool usable;
        const char* says;
    };
    // The second path is a regular file, and the third lies below that file, where no folder can
    // be made. An empty text is found at position 0 of any string, so the usable case puts no
    // condition on the message.
    const std::vector<Case> cases = {
        {(tmp / "fine" / "deeper").string(), true, ""},
        {(tmp / "file").string(), false, "not a folder"},
        {(tmp / "file" / "below").string(), false, "cannot be created"},
    };
    for (auto& c : cases) {
        Application::SetPersistentDataFolder(c.dir);
        const auto& check = Application::CheckPersistentDataFolder();
        EXPECT_EQ(check.usable, c.usable) << c.dir << ": " << check.problem;
        EXPECT_NE(check.problem.find(c.says), std::string::npos) << c.dir << ": " << check.problem;
        EXPECT_EQ(check.folder, c.dir);
    }
    EXPECT_TRUE(fs::is_directory(tmp / "fine" / "deeper"));
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp / "fine" / "deeper"), fs::directory_iterator()), 0)
        << "the probe file is gone";

    // With both variables unset a home may still come from the user's password entry, so the
    // refusal is checked only where the folder turns out empty.
    ScopedEnv h("HOME", nullptr);
    ScopedEnv x("XDG_DATA_HOME", nullptr);
    Application::SetPersistentDataFolder("");
    const auto& none = Application::CheckPersistentDataFolder();
    if (Application::persistentDataFolder().empty()) {  // no password entry either
        EXPECT_FALSE(none.usable);
        EXPECT_NE(none.problem.find("no home folder"), std::string::npos) << none.problem;
    }
}

TEST_F(ApplicationTest, OpenURLPassesTheAddressAsOneArgumentAndRefusesOtherSchemes) {
    // Schemes match regardless of case, and an accepted scheme with nothing behind it or with a
    // line break in the address is still refused.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.org/a?b=c&d=$(rm -rf ~)", true},
        {"HTTP://example.org", true},
        {"mailto:someone@example.org", true},
        {"file:///tmp/x", true},
        {"", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"--help", false},
        {"/etc/passwd", false},
        {"https://", false},
        {"https://a\nb", false},
    };
    allowErrors = true;
    for (auto& [url, accepted] : cases) {
        spawned.clear();
        EXPECT_EQ(Application::OpenLink(url), accepted) << url;
        if (accepted) {
            ASSERT_EQ(spawned.size(), 1u) << url;
            // The address stays one unchanged element, so its spaces, ampersand and $(...) are
            // never split or expanded by a shell.
            EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", url}));
        } else {
            EXPECT_TRUE(spawned.empty()) << url;
        }
    }
}

TEST_F(ApplicationTest, OpenFolderOpensAFileAddressOfAnExistingFolderOnly) {
    fs::create_directories(tmp / "my saves #1");
    EXPECT_TRUE(Application::OpenFolder((tmp / "my saves #1").string()));
    ASSERT_EQ(spawned.size(), 1u);
    // The space becomes %20 and the # becomes %23, since a bare # would start a fragment and cut
    // the path short. The slashes stay as they are.
    EXPECT_EQ(spawned[0][1], "file://" + tmp.string() + "/my%20saves%20%231");

    allowErrors = true;
    EXPECT_FALSE(Application::OpenFolder((tmp / "missing").string()));
    // Still the one launch from above: the missing folder started nothing.
    EXPECT_EQ(spawned.size(), 1u);
    EXPECT_TRUE(log->Contains("not a folder"));
}

// Of the four calls made while listening, only the second and fourth change the state, which gives
// false, true. The last call comes after removal: it is not heard, yet isFocused() follows it.
TEST_F(ApplicationTest, FocusListenersHearChangesOnly) {
    std::vector<bool> heard;
    int id = Application::AddFocusListener([&](bool f) { heard.push_back(f); });
    Application::SetFocused(true);  // already focused
    Application::SetFocused(false);
    Application::SetFocused(false);
    Application::SetFocused(true);
    Application::RemoveFocusListener(id);
    Application::SetFocused(false);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_FALSE(Application::isFocused());
}

TEST_F(ApplicationTest, TargetFrameRateTreatsNonPositiveAsTheDisplayRate) {
    Application::SetTargetFps(30);
    EXPECT_EQ(Time::targetFps, 30);
    Application::SetTargetFps(0);
    EXPECT_EQ(Application::targetFps(), -1);
}

TEST(SystemInfoTest, PrettyNameIsReadFromOsRelease) {
    // The key must begin its line, so XPRETTY_NAME does not count. Either kind of quote and a
    // carriage return are stripped, and a missing key gives an empty string.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME=Plain\n", "Plain"},
        {"PRETTY_NAME='Single'\r\n", "Single"},
        {"XPRETTY_NAME=\"no\"\nNAME=x\n", ""},
        {"", ""},
    };
    for (auto& [text, expected] : cases) EXPECT_EQ(DeviceInfo::ParseOsReleasePrettyName(text), expected) << text;
}

TEST(SystemInfoTest, MachineFactsArePlausible) {
    EXPECT_FALSE(DeviceInfo::model().empty());
    // rfind with position 0 can only match at the start, so this asks whether the system name
    // begins with the platform name.
    EXPECT_EQ(DeviceInfo::os().rfind(Application::platform(), 0), 0u) << DeviceInfo::os();
    EXPECT_GE(DeviceInfo::cores(), 1);
    EXPECT_GT(DeviceInfo::memoryMiB(), 0);
}

}  // namespace
}  // namespace hs
