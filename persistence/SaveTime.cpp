/*
 * Formats a time point as local calendar text through one shared helper.
 */
#include "persistence/SaveTime.h"

#include <ctime>

namespace hs::persistence {

namespace {
std::string Format(SaveTime::Clock::time_point t, const char* format) {
    std::time_t tt = SaveTime::Clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[64];
    // The returned length excludes the terminator; both formats fit easily, the file stamp taking
    // 15 characters, as in "20240305_140709".
    size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}
}  // namespace

std::string SaveTime::FileStamp(Clock::time_point t) { return Format(t, "%Y%m%d_%H%M%S"); }
std::string SaveTime::General(Clock::time_point t) { return Format(t, "%m/%d/%Y %H:%M:%S"); }

}  // namespace hs::persistence
