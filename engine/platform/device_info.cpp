/*
 * Gathers facts about the machine from system files and calls, substituting a default where the
 * system gives none. The model and system texts are built once and kept, while host name, cores,
 * memory and touch are asked anew on each call.
 */
#include "engine/platform/device_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "engine/input/input.h"

namespace hs {

namespace {

std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    // A missing file and an empty one both give an empty string, which model() turns into its
    // default.
    if (!in || !std::getline(in, line)) return {};
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    return line;
}

std::string ReadAll(const char* path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

std::string DeviceInfo::model() {
    static const std::string model = [] {
        std::string name = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
        return name.empty() ? std::string("PC") : name;
    }();
    return model;
}

std::string DeviceInfo::ParseOsReleasePrettyName(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    const std::string key = "PRETTY_NAME=";
    while (std::getline(in, line)) {
        // The key must open the line, so a commented-out entry does not match. The first match
        // wins.
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string v = line.substr(key.size());
        while (!v.empty() && (v.back() == '\r' || v.back() == ' ')) v.pop_back();
        // Two characters at least, so a lone quote is not taken as both opening and closing one.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return v;
    }
    return {};
}

std::string DeviceInfo::os() {
    static const std::string os = [] {
        std::string out;
        utsname u{};
        if (uname(&u) == 0) out = std::string(u.sysname) + " " + u.release;
        else out = "Linux";
        std::string pretty = ParseOsReleasePrettyName(ReadAll("/etc/os-release"));
        if (pretty.empty()) pretty = ParseOsReleasePrettyName(ReadAll("/usr/lib/os-release"));
        if (!pretty.empty()) out += " (" + pretty + ")";
        return out;
    }();
    return os;
}

std::string DeviceInfo::hostName() {
    // Zero-filled and offered one byte short, so the text stays terminated even if a long name is
    // cut.
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) == 0 && buf[0]) return buf;
    return "localhost";
}

int DeviceInfo::cores() {
    // The library may return 0 when the count is unknown.
    unsigned n = std::thread::hardware_concurrency();
    return n ? static_cast<int>(n) : 1;
}

int DeviceInfo::memoryMiB() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long page = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page <= 0) return 0;
    // Widened before multiplying, so a 32-bit long cannot overflow: 4194304 pages of 4096 bytes
    // give 16384 MiB.
    return static_cast<int>(static_cast<long long>(pages) * page / (1024 * 1024));
}

bool DeviceInfo::multiTouch() { return Input::hasTouchScreen && Input::multiTouch; }

}  // namespace hs
