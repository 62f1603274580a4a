// SafeFile: reading the files saving rests on, and what is done with one that cannot be used.
// A read takes only a regular file within a size limit (a pipe or a device is never opened for
// reading, so nothing can hang or grow without bound); a file that cannot be understood is set
// aside beside itself before anything may overwrite it; names read from files are checked to be
// plain file names. Writing is engine/platform/file_output.h. Main thread only (the fault
// injection is process-wide).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/platform/file_output.h"

namespace hs::persistence {

struct FileRead {
    enum class Status { Ok, Missing, NotAFile, Error };
    Status status = Status::Missing;
    std::string text;
    std::string error;
    bool ok() const { return status == Status::Ok; }
};

struct SafeFile {
    /// Records larger than this are not read (a save record is a few hundred bytes).
    static constexpr size_t kMaxReadBytes = 8 * 1024 * 1024;
    /// The limit for data tables, which may hold thousands of rows.
    static constexpr size_t kMaxTableBytes = 64 * 1024 * 1024;
    /// Damaged copies kept beside a file; older ones are removed.
    static constexpr int kDamagedCopiesKept = 3;

    /// Reads a whole regular file of at most `maxBytes`; anything else is an error that says why.
    static FileRead Read(const std::string& path, size_t maxBytes = kMaxReadBytes);
    /// Renames a damaged file to "<path>.damaged-<yyyyMMdd_HHmmss>" (a counter is added when that
    /// exists) and removes all but the newest kDamagedCopiesKept such copies. Only regular files
    /// are moved. Returns the new path, or empty when nothing was moved.
    static std::string SetAside(const std::string& path);

    /// A single file name: non-empty, at most 255 bytes, valid UTF-8, without '/', '\\', NUL,
    /// "..", and not "." itself.
    static bool IsPlainFileName(std::string_view name);
    static bool IsValidUtf8(std::string_view s);

    /// Test seam: the next Read fails while reading with `error` (an errno value), once.
    static void FailNextRead(int error);
};

}  // namespace hs::persistence
