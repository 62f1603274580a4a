/*
 * Carries a file through the XOR as a resumable job: Open checks the paths and prepares the state,
 * each Step moves one block from the input through buffer_ to the writer, and Commit finishes the
 * output. Two drivers share that job. Run loops over it without pausing and returns the result,
 * while the coroutine RunJob gives up frames when a step asks and reports through callbacks. A
 * failed Step discards the output itself, so both drivers simply stop without committing.
 */
#include "persistence/XOREncryptor.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

#ifndef HS_XOR_KEY
#error "HS_XOR_KEY (the default file XOR key) is set by persistence/CMakeLists.txt"
#endif

using namespace hs;

namespace hs::persistence {

// Reads the macro, so it still gives the build's default after XorKey has been changed.
const char* XOREncryptor::DefaultXorKey() { return HS_XOR_KEY; }
std::string XOREncryptor::XorKey = HS_XOR_KEY;

FileResult XOREncryptor::Job::Open(const std::string& inputPath, const std::string& outputPath, Mode mode) {
    mode_ = mode;
    inputPath_ = inputPath;
    outputPath_ = outputPath;
    // The job keeps its own copy: changing XorKey between steps must not switch keys in the middle
    // of a file.
    key_ = XorKey;
    if (key_.empty()) return FileResult::Fail("cannot scramble " + inputPath + ": the XOR key is empty");
    std::error_code ec;
    const auto status = std::filesystem::status(inputPath, ec);
    if (ec || !std::filesystem::exists(status)) return FileResult::Fail("cannot read " + inputPath + ": no such file");
    if (!std::filesystem::is_regular_file(status))
        return FileResult::Fail("cannot read " + inputPath + ": not a regular file");
    const auto size = std::filesystem::file_size(inputPath, ec);
    if (ec) return FileResult::Fail("cannot read " + inputPath + ": " + ec.message());
    length_ = static_cast<int64_t>(size);
    // Renaming over a link would replace the link, not the file it names.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(outputPath, ec)))
        return FileResult::Fail("cannot write " + outputPath + ": it is a symbolic link");
    in_.open(inputPath, std::ios::binary);
    if (!in_) return FileResult::Fail("cannot read " + inputPath);
    // The writer opens last, so an input refused above never reaches the output.
    if (FileResult r = out_.Open(outputPath); !r) return r;
    buffer_.assign(mode == Mode::Whole ? kBlock : kCopyBlock, 0);
    read_ = written_ = 0;
    headDone_ = false;
    return {};
}

XOREncryptor::Job::Progress XOREncryptor::Job::Step() {
    Progress p;
    // Reaching the end of the input sets eofbit and failbit but not badbit, so a short or empty
    // read returns its count and only a real I/O error gives -1.
    auto readSome = [&](size_t n) -> int64_t {
        in_.read(reinterpret_cast<char*>(buffer_.data()), static_cast<std::streamsize>(n));
        if (in_.bad()) return -1;
        return in_.gcount();
    };
    auto fail = [&](std::string why) {
        out_.Discard();
        p.ok = false;
        p.error = std::move(why);
        return p;
    };
    auto write = [&](int64_t n) -> FileResult {
        FileResult r = out_.Append(std::string_view(reinterpret_cast<const char*>(buffer_.data()), size_t(n)));
        if (r) written_ += n;
        return r;
    };
    const size_t k = key_.size();
    if (mode_ == Mode::Whole) {
        const int64_t n = readSome(kBlock);
        if (n < 0) return fail("cannot read " + inputPath_);
        // The end shows as an empty read: a 5 MiB file takes steps of 2, 2 and 1 MiB, then a
        // fourth that only reports done.
        if (n == 0) {
            p.done = true;
            return p;
        }
        // The key position follows the file offset, not the block. With a 5-byte key the second
        // block starts at offset 2097152, hence at key byte 2. read_ must therefore advance only
        // after this loop.
        for (int64_t i = 0; i < n; ++i) buffer_[size_t(i)] ^= uint8_t(key_[size_t((read_ + i) % int64_t(k))]);
        if (FileResult r = write(n); !r) return fail(r.error);
        read_ += n;
        p.wait = read_ % int64_t(kBlock) == 0 || read_ == length_;
        return p;
    }
    if (!headDone_) {
        headDone_ = true;
        const int64_t n = readSome(kHead);
        if (n < 0) return fail("cannot read " + inputPath_);
        for (int64_t i = 0; i < n; ++i) buffer_[size_t(i)] ^= uint8_t(key_[size_t(i) % k]);
        if (FileResult r = write(n); !r) return fail(r.error);
        read_ += n;
        // A file of up to 1,024 bytes, even an empty one, ends here; one of 1,025 needs a copy
        // step for its last byte.
        if (read_ >= length_) p.done = true;
        return p;
    }
    const int64_t n = readSome(kCopyBlock);
    if (n < 0) return fail("cannot read " + inputPath_);
    if (n == 0) {
        p.done = true;
        return p;
    }
    if (FileResult r = write(n); !r) return fail(r.error);
    read_ += n;
    p.wait = written_ % kProgressTurn == 0;
    char line[64];
    // length_ cannot be zero here, because an empty file finished in the head step.
    std::snprintf(line, sizeof line, "1kb加密进度: %.1f%%",
                  static_cast<double>(static_cast<float>(written_) / static_cast<float>(length_) * 100));
    Log::Info(line);
    return p;
}

FileResult XOREncryptor::Job::Commit() {
    // The input may also be the output, and some platforms refuse to replace a file that is still
    // open.
    in_.close();
    return out_.Commit();
}

FileResult XOREncryptor::Run(const std::string& inputPath, const std::string& outputPath, Mode mode) {
    Job job;
    if (FileResult r = job.Open(inputPath, outputPath, mode); !r) return r;
    for (;;) {
        const Job::Progress p = job.Step();
        if (!p.ok) return FileResult::Fail(p.error);
        if (p.done) break;
    }
    return job.Commit();
}

namespace {
void Report(const std::function<void(const std::string&)>& onError, const std::string& why) {
    Log::Error(why);
    if (onError) onError(why);
}
}  // namespace

namespace {
/// Both modes: open, step (a frame between blocks where the job asks), commit; `done` runs on
/// success with the finished job.
Routine RunJob(std::string inputPath, std::string outputPath, XOREncryptor::Mode mode,
               std::function<void(XOREncryptor::Job&)> done, std::function<void(const std::string&)> onError) {
    // The coroutine frame owns the job, which thus survives each wait and is destroyed on every
    // exit.
    auto job = std::make_unique<XOREncryptor::Job>();
    if (FileResult r = job->Open(inputPath, outputPath, mode); !r) {
        Report(onError, r.error);
        co_return;
    }
    for (;;) {
        const XOREncryptor::Job::Progress p = job->Step();
        if (!p.ok) {
            Report(onError, p.error);
            co_return;
        }
        if (p.done) break;
        if (p.wait) co_await hs::NextFrame();
    }
    if (FileResult r = job->Commit(); !r) {
        Report(onError, r.error);
        co_return;
    }
    // Runs after the commit, so the callback finds the output in place.
    if (done) done(*job);
}
}  // namespace

Routine XOREncryptor::EncryptFileXORStreaming(std::string inputPath, std::string outputPath,
                                              std::function<void(std::vector<uint8_t>&)> onSuccess,
                                              std::function<void(const std::string&)> onError) {
    return RunJob(
        std::move(inputPath), std::move(outputPath), Mode::Whole,
        [onSuccess = std::move(onSuccess)](Job& job) {
            // The reference is valid only during this call, and the vector keeps its full size:
            // after a 5 MiB file its first 1 MiB is the last block and the rest is left over from
            // the second.
            if (onSuccess) onSuccess(job.buffer());
        },
        std::move(onError));
}

Routine XOREncryptor::EncryptFirst1KB(std::string inputPath, std::string outputPath,
                                      std::function<void(bool)> onSuccess,
                                      std::function<void(const std::string&)> onError) {
    return RunJob(
        std::move(inputPath), std::move(outputPath), Mode::First1KB,
        [onSuccess = std::move(onSuccess)](Job&) {
            if (onSuccess) onSuccess(true);
        },
        std::move(onError));
}

}  // namespace hs::persistence
