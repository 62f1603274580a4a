#include "engine/platform/file_output.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <vector>

#include "engine/platform/persistent_storage.h"

namespace hs {

namespace {

namespace fs = std::filesystem;

std::atomic<int> g_failStage{static_cast<int>(FileWriteStage::None)};
std::atomic<int> g_failError{0};

// True (with errno set) when the test seam asked for a failure at this stage.
bool Injected(FileWriteStage stage) {
    int expected = static_cast<int>(stage);
    if (stage == FileWriteStage::None ||
        !g_failStage.compare_exchange_strong(expected, static_cast<int>(FileWriteStage::None)))
        return false;
    errno = g_failError.load();
    return true;
}

std::string Reason(int err) { return std::strerror(err); }

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A user's path that is a symbolic link is written through: the file it names gets the content.
std::string Resolve(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buf[PATH_MAX];
    if (realpath(path.c_str(), buf)) return buf;
    return path;  // a dangling link: it is replaced by the file
}

// 64 random bits as hex: nobody can know the temporary file's name before it exists.
std::string RandomHex() {
    uint64_t bits = 0;
    if (getentropy(&bits, sizeof bits) != 0) {
        std::random_device rd;
        bits = (static_cast<uint64_t>(rd()) << 32) ^ rd();
    }
    static const char* hex = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 0; i < 16; ++i) out[static_cast<size_t>(i)] = hex[(bits >> (4 * i)) & 15];
    return out;
}

// ".<name>.<pid>.<random>.tmp" beside the target, so the final rename never crosses file
// systems. O_EXCL with O_NOFOLLOW: a file or a link planted under the name is never opened,
// let alone followed.
int CreateTemp(const std::string& target, mode_t mode, std::string& temp) {
    // Long names are cut so the temporary name stays within the system's limit.
    const std::string name = NameOf(target).substr(0, 160);
    for (int attempt = 0; attempt < 8; ++attempt) {
        temp = FolderOf(target) + "/." + name + "." + std::to_string(getpid()) + "." + RandomHex() + ".tmp";
        int fd = open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            if (fd < 0) temp.clear();
            return fd;
        }
    }
    temp.clear();
    errno = EEXIST;
    return -1;
}

bool AllOf(const std::string& s, int (*test)(int)) {
    return !s.empty() &&
        std::all_of(s.begin(), s.end(), [test](char c) { return test(static_cast<unsigned char>(c)); });
}

// Temporary files of processes that died mid-write (".<name>.<pid>.<random>.tmp", and the older
// ".<name>.<pid>.tmp") are removed once per folder and process.
void SweepStaleTemporaries(const std::string& folder) {
    static std::mutex mutex;
    static std::set<std::string> swept;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!swept.insert(folder).second) return;
    }
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string n = it->path().filename().string();
        if (n.size() < 6 || n[0] != '.' || n.compare(n.size() - 4, 4, ".tmp") != 0) continue;
        std::string stem = n.substr(0, n.size() - 4);
        auto dot = stem.find_last_of('.');
        if (dot == std::string::npos) continue;
        std::string pidText = stem.substr(dot + 1);
        if (pidText.size() == 16 && AllOf(pidText, ::isxdigit)) {
            stem.resize(dot);
            dot = stem.find_last_of('.');
            if (dot == std::string::npos) continue;
            pidText = stem.substr(dot + 1);
        }
        if (!AllOf(pidText, ::isdigit) || pidText.size() > 9) continue;
        long pid = std::strtol(pidText.c_str(), nullptr, 10);
        if (pid == getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code rm;
            fs::remove(it->path(), rm);
        }
    }
}

// A rename is durable only once its folder is flushed.
void SyncFolder(const std::string& folder) {
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

bool WriteAll(int fd, const char* data, size_t size, int& err) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        if (n == 0) {
            err = EIO;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Reads the temporary file back through its own descriptor and compares.
bool SameContent(int fd, std::string_view bytes, std::string& why) {
    // One byte more than meant, so a longer file shows.
    std::vector<char> back(bytes.size() + 1);
    size_t got = 0;
    while (got < back.size()) {
        ssize_t n = pread(fd, back.data() + got, back.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = "cannot read back the written file: " + Reason(errno);
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (got != bytes.size() || (got > 0 && std::memcmp(back.data(), bytes.data(), got) != 0)) {
        why = "the written file holds " + std::to_string(got) + " bytes that differ from the " +
            std::to_string(bytes.size()) + " meant";
        return false;
    }
    return true;
}

}  // namespace

void FailNextFileWrite(FileWriteStage stage, int error) {
    g_failError = error;
    g_failStage = static_cast<int>(stage);
}

FileResult CheckFileWritable(const std::string& path) {
    if (path.empty()) return FileResult::Fail("no file name given");
    const std::string target = Resolve(path);
    struct stat st {};
    if (stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return FileResult::Fail(target + " is a folder");
        if (S_ISFIFO(st.st_mode)) return {};  // opening it now would wait for a reader
        if (!S_ISREG(st.st_mode)) {
            int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) return FileResult::Fail("cannot write " + target + ": " + Reason(errno));
            close(fd);
            return {};
        }
    } else if (errno != ENOENT) {
        return FileResult::Fail("cannot reach " + target + ": " + Reason(errno));
    }
    const std::string folder = FolderOf(target);
    if (stat(folder.c_str(), &st) != 0) {
        if (errno == ENOENT) return FileResult::Fail("the folder " + folder + " does not exist");
        return FileResult::Fail("cannot reach the folder " + folder + ": " + Reason(errno));
    }
    if (!S_ISDIR(st.st_mode)) return FileResult::Fail(folder + " is not a folder");
    // The one sure test of a folder's permissions, quotas and mounts: make a file there.
    std::string probe;
    int fd = CreateTemp(target, 0600, probe);
    if (fd < 0) return FileResult::Fail("cannot create files in the folder " + folder + ": " + Reason(errno));
    close(fd);
    unlink(probe.c_str());
    return {};
}

FileResult FileWriter::Fail(const char* what, int err) {
    std::string why = std::string("cannot ") + what + " " + target_ + ": " + Reason(err);
    Discard();
    return FileResult::Fail(std::move(why));
}

FileResult FileWriter::Open(const std::string& path, FileWriteOptions options) {
    Discard();
    if (path.empty()) return FileResult::Fail("no file name given");
    target_ = options.followUserPath ? Resolve(path) : path;
    struct stat st {};
    const bool exists = lstat(target_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return FileResult::Fail(target_ + " is a folder");
    if (Injected(FileWriteStage::Open)) return Fail("write", errno);
    if (exists && options.followUserPath && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        // A device or a pipe cannot be swapped for a file; it gets the bytes themselves.
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) return Fail("write", errno);
        inPlace_ = true;
        return {};
    }
    // The file replaced keeps its permissions; a new one gets the usual 0644 less the umask.
    const bool replacing = exists && S_ISREG(st.st_mode);
    fd_ = CreateTemp(target_, replacing ? 0600 : 0644, temp_);
    if (fd_ < 0) return Fail("write", errno);
    if (replacing && fchmod(fd_, st.st_mode & 07777) != 0) return Fail("write", errno);
    return {};
}

FileResult FileWriter::Append(std::string_view bytes) {
    if (fd_ < 0) return FileResult::Fail("cannot write " + target_ + ": not open");
    int err = 0;
    if (Injected(FileWriteStage::Write)) return Fail("write", errno);
    if (!WriteAll(fd_, bytes.data(), bytes.size(), err)) return Fail("write", err);
    return {};
}

FileResult FileWriter::Commit() {
    if (fd_ < 0) return FileResult::Fail("cannot write " + target_ + ": not open");
    if (inPlace_) {
        const int fd = fd_;
        fd_ = -1;
        if (close(fd) != 0) return Fail("write", errno);
        return {};
    }
    // The data is on the disk before the name points at it.
    if (Injected(FileWriteStage::Sync) || fsync(fd_) != 0) return Fail("flush", errno);
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) return Fail("close", errno);
    if (Injected(FileWriteStage::Rename) || rename(temp_.c_str(), target_.c_str()) != 0) return Fail("replace", errno);
    temp_.clear();
    const std::string folder = FolderOf(target_);
    SyncFolder(folder);
    SweepStaleTemporaries(folder);
    PersistentFilesChanged();  // a browser page writes its files back to storage
    return {};
}

void FileWriter::Discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    inPlace_ = false;
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
}

FileResult WriteFileWhole(const std::string& path, std::string_view bytes, FileWriteOptions options) {
    FileWriter w;
    if (FileResult r = w.Open(path, options); !r) return r;
    if (FileResult r = w.Append(bytes); !r) return r;
    if (!w.inPlace_) {
        std::string why;
        if (!SameContent(w.fd_, bytes, why)) {
            std::string error = "cannot write " + w.target_ + ": " + why;
            w.Discard();
            return FileResult::Fail(std::move(error));
        }
    }
    return w.Commit();
}

}  // namespace hs
