// XOREncryptor: scrambles files with a repeating-key XOR so that their content is not readable
// at a glance; the same operation with the same key restores them. Byte n of a file is XORed
// with key byte n mod key length. Two modes: the whole file (in 2 MiB blocks, a frame's turn
// after each full block and after the last), or only the first 1,024 bytes (the rest copied in
// 16 KiB blocks, a progress line per block). The output is written beside itself and renamed
// into place at the end, so a crash or an error never leaves a half-scrambled file, and the
// output may be the input itself. Main thread; one step's file work blocks its frame.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/platform/file_output.h"

namespace hs::persistence {

class XOREncryptor {
public:
    /// The key: a configuration value (16 ASCII letters and digits, used as its bytes). Its
    /// default comes from the build (HS_XOR_KEY); a file is restored only with the key it was
    /// scrambled with. An empty key is refused.
    static std::string XorKey;
    static const char* DefaultXorKey();

    static constexpr size_t kBlock = 2 * 1024 * 1024;  ///< whole-file block and work buffer
    static constexpr size_t kHead = 1024;              ///< bytes XORed by the first-kilobyte mode
    static constexpr size_t kCopyBlock = 16 * 1024;    ///< copy block of the first-kilobyte mode
    static constexpr int64_t kProgressTurn = 16 * 1024 * 1024;

    enum class Mode { Whole, First1KB };

    /// One scramble in progress: Open, then Step until it reports done, then Commit. Dropping
    /// it uncommitted leaves the output as it was.
    class Job {
    public:
        hs::FileResult Open(const std::string& inputPath, const std::string& outputPath, Mode mode);
        /// Does one block; `done` once the input is used up, `wait` when the frame loop gets a
        /// turn before the next block.
        struct Progress {
            bool ok = true;
            bool done = false;
            bool wait = false;
            std::string error;
        };
        Progress Step();
        hs::FileResult Commit();
        /// The whole-file mode's work buffer (its start holds the last block written).
        std::vector<uint8_t>& buffer() { return buffer_; }
        int64_t length() const { return length_; }

    private:
        Mode mode_ = Mode::Whole;
        std::string inputPath_, outputPath_;
        std::string key_;
        std::ifstream in_;
        hs::FileWriter out_;
        std::vector<uint8_t> buffer_;
        int64_t read_ = 0, written_ = 0, length_ = 0;
        bool headDone_ = false;
    };

    /// Whole file, as a routine: onSuccess gets the 2 MiB work buffer; onError the reason
    /// (logged as well), and then the output is untouched.
    static hs::Routine EncryptFileXORStreaming(std::string inputPath, std::string outputPath,
                                               std::function<void(std::vector<uint8_t>&)> onSuccess,
                                               std::function<void(const std::string&)> onError = {});
    /// First 1,024 bytes, as a routine: onSuccess gets true.
    static hs::Routine EncryptFirst1KB(std::string inputPath, std::string outputPath,
                                       std::function<void(bool)> onSuccess,
                                       std::function<void(const std::string&)> onError = {});

    /// Runs a whole scramble at once (the command line; tools).
    static hs::FileResult Run(const std::string& inputPath, const std::string& outputPath, Mode mode);
};

}  // namespace hs::persistence
