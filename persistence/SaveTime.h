// Time texts of the save records, from the device's local clock: the file stamp
// "yyyyMMdd_HHmmss" and the general date-time form "MM/dd/yyyy HH:mm:ss".
#pragma once

#include <chrono>
#include <string>

namespace hs::persistence {

struct SaveTime {
    using Clock = std::chrono::system_clock;
    static std::string FileStamp(Clock::time_point t);
    static std::string General(Clock::time_point t);
};

}  // namespace hs::persistence
