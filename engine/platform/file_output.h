// Writing a file so that it is either all there or not changed at all; everything the program
// saves (records, the save list, scrambled files, screenshots) goes through here. The bytes go to
// a temporary file beside the target, created exclusively under an unguessable name and never
// through a link, are flushed to the disk, and only then does the temporary file take the
// target's name (keeping the mode of the file it replaces); the folder is flushed last. A crash
// at any instant leaves the old or the new content, never a torn or empty file; a full disk or a
// failing device is reported with the system's reason and leaves whatever was at the path
// before. In the browser build every finished write is handed to the browser's storage. Any
// thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hs {

/// The outcome of a file operation: ok, or a one-line reason naming the path.
struct FileResult {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
    static FileResult Fail(std::string why) { return {false, std::move(why)}; }
};

/// How a write treats a path that exists but is not a plain file.
struct FileWriteOptions {
    /// A path the user named (a screenshot): a symbolic link there is followed, so the file it
    /// names gets the bytes and the link stays, and an existing device or pipe (/dev/stdout,
    /// /dev/full) is written in place. When false (the program's own files) whatever is at the
    /// path is replaced by the new file: a link itself, never the file it points at.
    bool followUserPath = false;
};

/// Whether a file could be written at `path` now: its folder exists and takes new files (tried
/// for real), or the path is an existing device or pipe that opens for writing. Paths are
/// treated as with FileWriteOptions::followUserPath.
FileResult CheckFileWritable(const std::string& path);

/// Writes `bytes` as the whole content of `path` (see above); the temporary file is read back
/// before it takes the name, so what is renamed into place is exactly what was meant. The folder
/// must exist.
FileResult WriteFileWhole(const std::string& path, std::string_view bytes, FileWriteOptions options = {});

/// A file written piece by piece with the same promise as WriteFileWhole: the pieces go to the
/// temporary file, and only Commit puts it in place. Until then, and whenever a step fails or the
/// writer is dropped uncommitted, the target keeps its old content byte for byte, so the target
/// may be a file that is being read at the same time.
class FileWriter {
public:
    FileWriter() = default;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;
    ~FileWriter() { Discard(); }
    /// Creates the temporary file for `path`; the folder must exist.
    FileResult Open(const std::string& path, FileWriteOptions options = {});
    FileResult Append(std::string_view bytes);
    FileResult Commit();
    /// Removes the temporary file; the target stays as it was.
    void Discard();
    bool open() const { return fd_ >= 0; }

private:
    friend FileResult WriteFileWhole(const std::string&, std::string_view, FileWriteOptions);
    FileResult Fail(const char* what, int err);
    std::string target_, temp_;
    int fd_ = -1;
    bool inPlace_ = false;  // a device or pipe, written directly
};

/// Test seam: the next write fails at `stage` with `error` (an errno value), once.
enum class FileWriteStage { None, Open, Write, Sync, Rename };
void FailNextFileWrite(FileWriteStage stage, int error);

}  // namespace hs
