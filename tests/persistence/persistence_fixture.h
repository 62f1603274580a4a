// A fixture for the persistence tests: the engine reset, the log captured, and a fresh data
// folder per test. Helpers read and write files as a player or a crash would leave them.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "persistence/SaveFailures.h"
#include "tests/testing/data_folder.h"
#include "tests/testing/engine_fixture.h"

namespace persistencetest {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteBytes(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

/// Names of the entries of a folder, sorted.
inline std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

/// Puts a non-empty folder under every name a damaged copy of `file` could take in the next ten
/// seconds, so setting the file aside fails (a rename over such a folder does, even for root).
inline void BlockSettingAside(const std::string& file) {
    for (int i = 0; i < 10; ++i) {
        std::time_t t = std::time(nullptr) + i;
        std::tm tm{};
        localtime_r(&t, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &tm);
        WriteBytes(fs::path(file + ".damaged-" + stamp) / "x", "x");
    }
}

class PersistenceTest : public hs::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        data = std::make_unique<hs::testing::ScopedDataFolder>();
        hs::persistence::SaveFailures::Reset();
    }
    void TearDown() override {
        hs::Scenes::UnloadAll();
        data.reset();
        EngineTest::TearDown();
    }
    int Count(hs::LogLevel level, const std::string& fragment) const {
        int n = 0;
        for (auto& e : log->entries) n += e.type == level && e.message.find(fragment) != std::string::npos;
        return n;
    }
    std::unique_ptr<hs::testing::ScopedDataFolder> data;
};

}  // namespace persistencetest
