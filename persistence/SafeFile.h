// SafeFile: the file operations saving rests on. A write replaces a file atomically (a temporary
// file in the same folder, flushed and fsync'ed, renamed over the target, the folder fsync'ed),
// so a crash at any instant leaves the old or the new content, never a torn or empty file, and a
// failed write leaves the old file byte for byte. A file that cannot be understood is set aside
// beside itself before anything may overwrite it. Names read from files are checked to be plain
// file names. Main thread only (the fault injection is process-wide).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hs {

/// The outcome of a file operation: ok, or what went wrong (with the path).
struct FileResult {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
    static FileResult Fail(std::string why) { return {false, std::move(why)}; }
};

struct FileRead {
    enum class Status { Ok, Missing, NotAFile, Error };
    Status status = Status::Missing;
    std::string text;
    std::string error;
    bool ok() const { return status == Status::Ok; }
};

struct SafeFile {
    /// Files larger than this are not read (a save record is a few hundred bytes).
    static constexpr size_t kMaxReadBytes = 8 * 1024 * 1024;
    /// Damaged copies kept beside a file; older ones are removed.
    static constexpr int kDamagedCopiesKept = 3;

    /// Replaces `path` with `bytes` atomically. The folder must exist.
    static FileResult Write(const std::string& path, std::string_view bytes);
    /// Reads a whole regular file.
    static FileRead Read(const std::string& path);
    /// Renames a damaged file to "<path>.damaged-<yyyyMMdd_HHmmss>" (a counter is added when that
    /// exists) and removes all but the newest kDamagedCopiesKept such copies. Only regular files
    /// are moved. Returns the new path, or empty when nothing was moved.
    static std::string SetAside(const std::string& path);

    /// A single file name: non-empty, at most 255 bytes, valid UTF-8, without '/', '\\', NUL,
    /// "..", and not "." itself.
    static bool IsPlainFileName(std::string_view name);
    static bool IsValidUtf8(std::string_view s);

    /// Test seam: the next write fails at `stage` with `error` (an errno value), once.
    enum class Stage { None, Open, Write, Sync, Rename };
    static void FailNextWrite(Stage stage, int error);
};

/// A file written piece by piece with the same promise as SafeFile::Write: the pieces go to a
/// temporary file beside the target, and only Commit puts it in place (flushed, renamed over the
/// target, the folder flushed). Until then, and whenever a step fails or the writer is dropped
/// uncommitted, the target keeps its old content byte for byte. The target may be a file that is
/// being read at the same time (it is replaced only at the end).
class SafeFileWriter {
public:
    SafeFileWriter() = default;
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;
    ~SafeFileWriter() { Discard(); }
    /// Creates the temporary file for `path`; the folder must exist.
    FileResult Open(const std::string& path);
    FileResult Append(std::string_view bytes);
    FileResult Commit();
    /// Removes the temporary file; the target stays as it was.
    void Discard();
    bool open() const { return fd_ >= 0; }

private:
    std::string path_, tmp_;
    int fd_ = -1;
};

}  // namespace hs
