// A fresh persistent data folder for one test: made empty, set as the program's data folder,
// removed again (with the default folder restored) when the test ends.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/platform/application.h"

namespace hs::testing {

class ScopedDataFolder {
public:
    ScopedDataFolder() {
        static std::atomic<int> n{0};
        path_ = std::filesystem::temp_directory_path() /
            ("hs_data_" + std::to_string(getpid()) + "_" + std::to_string(n++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        Application::SetPersistentDataFolder(path_.string());
    }
    ~ScopedDataFolder() {
        Application::SetPersistentDataFolder("");
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScopedDataFolder(const ScopedDataFolder&) = delete;
    ScopedDataFolder& operator=(const ScopedDataFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string Save(const std::string& rest = "") const { return (path_ / "Save" / rest).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace hs::testing
