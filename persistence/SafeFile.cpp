#include "persistence/SafeFile.h"

#include "engine/platform/persistent_storage.h"

#include <fcntl.h>
#include <signal.h>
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
#include <set>
#include <vector>

namespace hs {

namespace fs = std::filesystem;

namespace {

SafeFile::Stage g_failStage = SafeFile::Stage::None;
int g_failError = 0;

bool Injected(SafeFile::Stage stage) {
    if (g_failStage != stage) return false;
    g_failStage = SafeFile::Stage::None;
    errno = g_failError;
    return true;
}

std::string Errno() { return std::strerror(errno); }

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

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Temporary files are ".<name>.<pid>.tmp"; those of processes that died mid-write are removed
// once per folder and process.
void SweepStaleTemporaries(const std::string& folder) {
    static std::set<std::string> swept;
    if (!swept.insert(folder).second) return;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string n = it->path().filename().string();
        if (n.size() < 6 || n[0] != '.' || n.compare(n.size() - 4, 4, ".tmp") != 0) continue;
        std::string stem = n.substr(0, n.size() - 4);
        auto dot = stem.find_last_of('.');
        if (dot == std::string::npos) continue;
        std::string pidText = stem.substr(dot + 1);
        if (pidText.empty() || !std::all_of(pidText.begin(), pidText.end(), ::isdigit)) continue;
        long pid = std::strtol(pidText.c_str(), nullptr, 10);
        if (pid == getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code rm;
            fs::remove(it->path(), rm);
        }
    }
}

}  // namespace

void SafeFile::FailNextWrite(Stage stage, int error) {
    g_failStage = stage;
    g_failError = error;
}

FileResult SafeFile::Write(const std::string& path, std::string_view bytes) {
    const std::string folder = FolderOf(path);
    const std::string tmp = folder + "/." + NameOf(path) + "." + std::to_string(getpid()) + ".tmp";
    auto fail = [&](const char* what, int fd) {
        std::string why = std::string("cannot ") + what + " " + path + ": " + Errno();
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return FileResult::Fail(why);
    };

    int fd = Injected(Stage::Open) ? -1 : ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::string why = "cannot write " + path + ": " + Errno();
        return FileResult::Fail(why);
    }
    if (Injected(Stage::Write) || !WriteAll(fd, bytes)) return fail("write", fd);
    if (Injected(Stage::Sync) || ::fsync(fd) != 0) return fail("flush", fd);
    if (::close(fd) != 0) return fail("close", -1);
    if (Injected(Stage::Rename) || ::rename(tmp.c_str(), path.c_str()) != 0) return fail("replace", -1);
    // The rename itself is durable only once the folder is flushed.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    SweepStaleTemporaries(folder);
    PersistentFilesChanged();
    return {};
}

FileResult SafeFileWriter::Open(const std::string& path) {
    Discard();
    const std::string folder = FolderOf(path);
    tmp_ = folder + "/." + NameOf(path) + "." + std::to_string(getpid()) + ".tmp";
    path_ = path;
    fd_ = Injected(SafeFile::Stage::Open) ? -1 : ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        std::string why = "cannot write " + path + ": " + Errno();
        tmp_.clear();
        return FileResult::Fail(why);
    }
    return {};
}

FileResult SafeFileWriter::Append(std::string_view bytes) {
    if (fd_ < 0) return FileResult::Fail("cannot write " + path_ + ": not open");
    if (Injected(SafeFile::Stage::Write) || !WriteAll(fd_, bytes)) {
        std::string why = "cannot write " + path_ + ": " + Errno();
        Discard();
        return FileResult::Fail(why);
    }
    return {};
}

FileResult SafeFileWriter::Commit() {
    if (fd_ < 0) return FileResult::Fail("cannot write " + path_ + ": not open");
    auto fail = [&](const char* what) {
        std::string why = std::string("cannot ") + what + " " + path_ + ": " + Errno();
        Discard();
        return FileResult::Fail(why);
    };
    if (Injected(SafeFile::Stage::Sync) || ::fsync(fd_) != 0) return fail("flush");
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return fail("close");
    if (Injected(SafeFile::Stage::Rename) || ::rename(tmp_.c_str(), path_.c_str()) != 0) return fail("replace");
    tmp_.clear();
    const std::string folder = FolderOf(path_);
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    SweepStaleTemporaries(folder);
    PersistentFilesChanged();  // a browser page writes its files back to storage
    return {};
}

void SafeFileWriter::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!tmp_.empty()) ::unlink(tmp_.c_str());
    tmp_.clear();
}

FileRead SafeFile::Read(const std::string& path) {
    FileRead r;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return r;  // Missing
        r.status = FileRead::Status::Error;
        r.error = "cannot read " + path + ": " + Errno();
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.status = FileRead::Status::NotAFile;
        r.error = path + " is not a regular file";
        return r;
    }
    if (static_cast<size_t>(st.st_size) > kMaxReadBytes) {
        r.status = FileRead::Status::Error;
        r.error = path + " is larger than " + std::to_string(kMaxReadBytes) + " bytes";
        return r;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        r.status = FileRead::Status::Error;
        r.error = "cannot read " + path + ": " + Errno();
        return r;
    }
    std::string text;
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.status = FileRead::Status::Error;
            r.error = "cannot read " + path + ": " + Errno();
            ::close(fd);
            return r;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > kMaxReadBytes) {
            r.status = FileRead::Status::Error;
            r.error = path + " is larger than " + std::to_string(kMaxReadBytes) + " bytes";
            ::close(fd);
            return r;
        }
    }
    ::close(fd);
    r.status = FileRead::Status::Ok;
    r.text = std::move(text);
    return r;
}

std::string SafeFile::SetAside(const std::string& path) {
    std::error_code ec;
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
        int counter = rest.size() > 16 ? std::atoi(rest.c_str() + 16) : 1;
        copies.push_back({rest.substr(0, 15), counter, it->path()});
    }
    int counter = 1;
    for (auto& c : copies)
        if (c.stamp == stamp) counter = std::max(counter, c.counter + 1);
    std::string target = prefix + stamp + (counter > 1 ? "-" + std::to_string(counter) : "");
    if (::rename(path.c_str(), target.c_str()) != 0) return {};
    copies.push_back({stamp, counter, target});

    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.counter < b.counter;
    });
    for (size_t i = 0; i + kDamagedCopiesKept < copies.size(); ++i) {
        std::error_code rm;
        fs::remove(copies[i].path, rm);
    }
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
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) { n = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { n = 3; cp = c & 0x07; }
        else return false;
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
    if (name.empty() || name.size() > 255 || name == ".") return false;
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos || name.find("..") != std::string_view::npos)
        return false;
    return IsValidUtf8(name);
}

}  // namespace hs
