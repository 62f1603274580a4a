/*
 * Reads whole files under a size limit, moves damaged files aside under time-stamped names, and
 * checks text and file names. Read reports a missing file, a non-regular file and an error as
 * separate states. SetAside renames within the same folder, then trims older copies.
 * IsPlainFileName relies on IsValidUtf8 for its last test.
 */
#include "persistence/SafeFile.h"

#include "engine/platform/persistent_storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

namespace hs::persistence {

namespace fs = std::filesystem;

namespace {

// Error number that the next read step reports instead of reading; it is used once, and 0 means
// real reads.
int g_failRead = 0;

std::string Errno() { return std::strerror(errno); }

// "saves/a.json" gives "saves", "/a.json" gives "/", and a bare "a.json" gives ".".
std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void SafeFile::FailNextRead(int error) { g_failRead = error; }

FileRead SafeFile::Read(const std::string& path, size_t maxBytes) {
    FileRead r;
    auto fail = [&](FileRead::Status status, std::string why) {
        r.status = status;
        r.error = std::move(why);
        return r;
    };
    auto tooLarge = [&] { return path + " is larger than " + std::to_string(maxBytes) + " bytes"; };
    // Opened without waiting (a pipe would wait for a writer) and checked through the descriptor,
    // so what is read is the regular file that was checked.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Neither a missing file nor a missing folder on the way is an error: `r` goes back
        // untouched, with its initial status.
        if (errno == ENOENT || errno == ENOTDIR) return r;  // Missing
        return fail(FileRead::Status::Error, "cannot read " + path + ": " + Errno());
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        std::string why = "cannot read " + path + ": " + Errno();
        ::close(fd);
        return fail(FileRead::Status::Error, why);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(FileRead::Status::NotAFile, path + " is not a regular file");
    }
    // Refused before any memory is reserved for the content.
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(FileRead::Status::Error, tooLarge());
    }
    std::string text;
    text.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n;
        if (g_failRead != 0) {
            errno = g_failRead;
            g_failRead = 0;
            n = -1;
        } else {
            n = ::read(fd, buf, sizeof buf);
        }
        if (n < 0) {
            // A signal interrupted the call before any data arrived, so the read is simply tried
            // again.
            if (errno == EINTR) continue;
            std::string why = "cannot read " + path + ": " + Errno();
            ::close(fd);
            return fail(FileRead::Status::Error, why);
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        // The file may grow while it is read.
        if (text.size() > maxBytes) {
            ::close(fd);
            return fail(FileRead::Status::Error, tooLarge());
        }
    }
    ::close(fd);
    r.status = FileRead::Status::Ok;
    r.text = std::move(text);
    return r;
}

std::string SafeFile::SetAside(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a link is not moved. An empty result means the file
    // was not set aside.
    if (!fs::is_regular_file(fs::symlink_status(path, ec))) return {};
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &tm);
    const std::string prefix = path + ".damaged-";
    const std::string folder = FolderOf(path);
    const std::string namePrefix = NameOf(prefix);

    // Copies sort by time stamp, then by the counter that follows a stamp already used; a new
    // copy always sorts last, even when older copies of its second were removed.
    struct Copy {
        std::string stamp;
        int counter;
        fs::path path;
    };
    std::vector<Copy> copies;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string n = it->path().filename().string();
        if (n.rfind(namePrefix, 0) != 0 || !it->is_regular_file()) continue;
        std::string rest = n.substr(namePrefix.size());
        // The stamp takes 15 characters and a dash follows, so the counter starts at 16:
        // "20250101_120000-2" gives 2, and a name without a counter is 1.
        int counter = rest.size() > 16 ? std::atoi(rest.c_str() + 16) : 1;
        copies.push_back({rest.substr(0, 15), counter, it->path()});
    }
    int counter = 1;
    // One above the highest counter of this second: copies 1 and 3 give 4, not the free 2, which
    // would sort before 3.
    for (auto& c : copies)
        if (c.stamp == stamp) counter = std::max(counter, c.counter + 1);
    std::string target = prefix + stamp + (counter > 1 ? "-" + std::to_string(counter) : "");
    if (::rename(path.c_str(), target.c_str()) != 0) return {};
    copies.push_back({stamp, counter, target});

    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.counter < b.counter;
    });
    // The oldest copies come first and are removed. Adding on the left avoids an unsigned
    // subtraction that would wrap when there are fewer copies than the limit.
    for (size_t i = 0; i + kDamagedCopiesKept < copies.size(); ++i) {
        std::error_code rm;
        fs::remove(copies[i].path, rm);
    }
    // Syncing the folder makes the rename itself last through a power loss; if the folder cannot
    // be opened, the copy still stands.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    PersistentFilesChanged();
    return target;
}

bool SafeFile::IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte tells how many bytes follow and gives the top bits. E2 82 AC starts with
        // 2, becomes 0x82, then 0x20AC.
        if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else return false;
        // The last following byte sits at i + n, so a sequence cut off by the end of the text is
        // refused before it is read.
        if (i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are not UTF-8.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

bool SafeFile::IsPlainFileName(std::string_view name) {
    // The size counts bytes, not characters; 255 is the usual limit for a name on Linux file
    // systems.
    if (name.empty() || name.size() > 255 || name == ".") return false;
    // Two dots are refused anywhere, so "a..json" fails too. A zero byte would end the name early
    // in C calls.
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos || name.find("..") != std::string_view::npos)
        return false;
    return IsValidUtf8(name);
}

}  // namespace hs::persistence
