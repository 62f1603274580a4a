// SystemInfo: facts about the machine the game runs on (device model, operating system, CPU and
// memory), read once from the system on first use and cached. Main thread, any phase.
#pragma once

#include <string>

namespace hs {

struct SystemInfo {
    /// The DMI product name (/sys/devices/virtual/dmi/id/product_name), else "PC".
    static std::string deviceModel();
    /// "<uname sysname> <release> (<PRETTY_NAME of /etc/os-release>)", e.g.
    /// "Linux 6.1.0 (Debian GNU/Linux 12 (bookworm))"; without os-release the uname part alone.
    static std::string operatingSystem();
    /// The host name.
    static std::string deviceName();
    static int processorCount();
    /// Physical memory in MiB.
    static int systemMemorySize();
    static bool supportsMultiTouch();

    /// The PRETTY_NAME value of an os-release text, unquoted; empty when absent.
    static std::string ParseOsReleasePrettyName(const std::string& osReleaseText);
};

}  // namespace hs
