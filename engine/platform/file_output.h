// Writing a whole file so that it is either all there or not changed at all: the bytes go to a
// temporary file beside the target, are flushed to the disk and read back, and only then does
// the temporary file take the target's name. A full disk or a failing device is reported with
// the system's reason and leaves whatever was at the path before. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hs {

/// Whether a file could be written at `path` now: its folder exists and takes new files (tried
/// for real), or the path is an existing device or pipe that opens for writing. False with a
/// one-line reason naming the path.
bool CheckFileWritable(const std::string& path, std::string* error);

/// Writes `bytes` as the whole content of `path` (see above). An existing device or pipe
/// (/dev/stdout, /dev/full) is written in place, as it cannot be replaced; a symbolic link is
/// followed, so the file it names is replaced and the link stays. False with a one-line reason.
bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

}  // namespace hs
