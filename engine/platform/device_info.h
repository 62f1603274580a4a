// DeviceInfo: facts about the machine the game runs on (device model, operating system, CPU and
// memory), read once from the system on first use and cached. Main thread, any phase.
#pragma once

#include <string>

namespace hs {

struct DeviceInfo {
    /// The DMI product name (/sys/devices/virtual/dmi/id/product_name), else "PC".
    static std::string model();
    /// "<uname sysname> <release> (<PRETTY_NAME of /etc/os-release>)", e.g.
    /// "Linux 6.1.0 (Debian GNU/Linux 12 (bookworm))"; without os-release the uname part alone.
    static std::string os();
    /// The host name.
    static std::string hostName();
    static int cores();
    /// Physical memory in MiB.
    static int memoryMiB();
    static bool multiTouch();

    /// The PRETTY_NAME value of an os-release text, unquoted; empty when absent.
    static std::string ParseOsReleasePrettyName(const std::string& osReleaseText);
};

}  // namespace hs
