#include "engine/platform/file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace hs {

namespace {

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

// A symbolic link is replaced through: the file it names gets the new content.
std::string Resolve(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char buf[PATH_MAX];
    if (realpath(path.c_str(), buf)) return buf;
    return path;  // a dangling link: it is replaced by the file
}

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// mkstemp beside the target, so the final rename never crosses file systems.
int MakeTemp(const std::string& target, std::string& tempPath) {
    tempPath = FolderOf(target) + "/." + NameOf(target) + ".tmp-XXXXXX";
    return mkstemp(tempPath.data());
}

bool WriteAll(int fd, const uint8_t* data, size_t size, int& err) {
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

// Reads the file back and compares: what is renamed into place is exactly what was meant.
bool SameContent(const std::string& path, const std::vector<uint8_t>& bytes, std::string& why) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot read back the written file: " + Reason(errno);
        return false;
    }
    // One byte more than meant, so a longer file shows.
    std::vector<uint8_t> back(bytes.size() + 1);
    size_t got = 0;
    while (got < back.size()) {
        ssize_t n = read(fd, back.data() + got, back.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = "cannot read back the written file: " + Reason(errno);
            close(fd);
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    if (got != bytes.size() || (got > 0 && std::memcmp(back.data(), bytes.data(), got) != 0)) {
        why = "the written file holds " + std::to_string(got) + " bytes that differ from the " +
              std::to_string(bytes.size()) + " meant";
        return false;
    }
    return true;
}

}  // namespace

bool CheckFileWritable(const std::string& path, std::string* error) {
    if (path.empty()) return Fail(error, "no file name given");
    const std::string target = Resolve(path);
    struct stat st {};
    if (stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return Fail(error, target + " is a folder");
        if (S_ISFIFO(st.st_mode)) return true;  // opening it now would wait for a reader
        if (!S_ISREG(st.st_mode)) {
            int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) return Fail(error, "cannot write " + target + ": " + Reason(errno));
            close(fd);
            return true;
        }
    } else if (errno != ENOENT) {
        return Fail(error, "cannot reach " + target + ": " + Reason(errno));
    }
    const std::string folder = FolderOf(target);
    if (stat(folder.c_str(), &st) != 0) {
        if (errno == ENOENT) return Fail(error, "the folder " + folder + " does not exist");
        return Fail(error, "cannot reach the folder " + folder + ": " + Reason(errno));
    }
    if (!S_ISDIR(st.st_mode)) return Fail(error, folder + " is not a folder");
    // The one sure test of a folder's permissions, quotas and mounts: make a file there.
    std::string probe;
    int fd = MakeTemp(target, probe);
    if (fd < 0) return Fail(error, "cannot create files in the folder " + folder + ": " + Reason(errno));
    close(fd);
    unlink(probe.c_str());
    return true;
}

bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    if (path.empty()) return Fail(error, "no file name given");
    const std::string target = Resolve(path);
    struct stat st {};
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return Fail(error, target + " is a folder");
    int err = 0;
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a pipe cannot be swapped for a file; it gets the bytes themselves.
        int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return Fail(error, Reason(errno));
        bool ok = WriteAll(fd, bytes.data(), bytes.size(), err);
        if (close(fd) != 0 && ok) {
            ok = false;
            err = errno;
        }
        return ok ? true : Fail(error, Reason(err));
    }

    std::string temp;
    int fd = MakeTemp(target, temp);
    if (fd < 0) return Fail(error, "cannot create a file in the folder " + FolderOf(target) + ": " + Reason(errno));
    // mkstemp makes the file private; give it the mode the file it replaces had.
    fchmod(fd, exists ? (st.st_mode & 07777) : 0644);
    bool ok = WriteAll(fd, bytes.data(), bytes.size(), err);
    // The data is on the disk before the name points at it.
    if (ok && fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    if (close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    std::string why = ok ? std::string() : Reason(err);
    if (ok && !SameContent(temp, bytes, why)) ok = false;
    if (ok && rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        why = Reason(errno);
    }
    if (!ok) {
        unlink(temp.c_str());
        return Fail(error, why);
    }
    // The rename itself reaches the disk with the folder.
    int dir = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

}  // namespace hs
