/*
 * Builds the whole file image in memory, header first, then writes it in one call. Format and
 * length are checked before the file is opened, so rejected input leaves an existing file
 * untouched. The clip overload forwards to the vector one.
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace hs {

namespace {
// Low byte first whatever the host's byte order: 0x1234 is stored as 34 12.
void Put16(std::string& b, uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}
}  // namespace

bool WriteWav(const std::vector<float>& samples, int channels, int frequency, const std::string& path,
              std::string* error) {
    if (channels <= 0 || channels > 8 || frequency <= 0) return Fail(error, "WriteWav: invalid format");
    // The check above keeps this divisor from being zero. Empty input passes and yields just the
    // 44 header bytes.
    if (samples.size() % static_cast<size_t>(channels) != 0)
        return Fail(error, "WriteWav: sample count is not a whole number of frames");
    const uint64_t dataBytes = samples.size() * 2;
    // The 32-bit RIFF size field must hold 36 + dataBytes.
    if (dataBytes > 0xFFFFFFFFull - 36) return Fail(error, "WriteWav: too long for a WAV file");
    std::string b;
    b.reserve(44 + dataBytes);
    b += "RIFF";
    Put32(b, static_cast<uint32_t>(36 + dataBytes));
    b += "WAVEfmt ";
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, static_cast<uint16_t>(channels));
    Put32(b, static_cast<uint32_t>(frequency));
    Put32(b, static_cast<uint32_t>(frequency * channels * 2));
    Put16(b, static_cast<uint16_t>(channels * 2));
    Put16(b, 16);
    b += "data";
    Put32(b, static_cast<uint32_t>(dataBytes));
    for (float s : samples) {
        // std::clamp would let NaN through; infinities become silence too.
        const float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // Both ends fit int16_t: -1 gives -32767, 0.5 gives 16384.
        Put16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return Fail(error, "WriteWav: cannot open '" + path + "': " + std::strerror(errno));
    f.write(b.data(), static_cast<std::streamsize>(b.size()));
    // Closing flushes buffered bytes, so a late write error still reaches the test below.
    f.close();
    if (!f) return Fail(error, "WriteWav: cannot write '" + path + "'");
    return true;
}

bool WriteWav(const AudioClip& clip, const std::string& path, std::string* error) {
    return WriteWav(clip.samples(), clip.channels(), clip.sampleRate(), path, error);
}

}  // namespace hs
