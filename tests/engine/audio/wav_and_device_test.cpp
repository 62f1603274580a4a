// The WAV writer and the device's failure path.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/audio/audio_device.h"
#include "tests/engine/audio/audio_test_util.h"

using namespace hs;
using hs::testing::AudioTest;
using hs::testing::ConstantClip;

namespace {

class Audio : public AudioTest {};

// Binary mode keeps line-ending translation from altering the bytes. A file that cannot be opened
// yields an empty string, which the size check in the test then catches.
std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// The index counts single samples, not stereo frames. Data starts after the 44-byte header, low
// byte first. Going through uint8_t prevents sign extension from spoiling the OR: bytes 00 C0
// become 0xC000, which is -16384 as int16_t.
int16_t Sample16(const std::string& bytes, size_t index) {
    const size_t at = 44 + 2 * index;
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

TEST_F(Audio, WavFileHoldsTheClipAsPcm) {
    std::vector<float> s = {0.0f, 0.5f, -0.5f, 2.0f, -2.0f, 1.0f};
    AudioClip clip("t", 2, 22050, s);
    const std::string path = ::testing::TempDir() + "hs_wav_test.wav";
    std::string error;
    ASSERT_TRUE(WriteWav(clip, path, &error)) << error;
    const std::string bytes = ReadAll(path);
    // 44 + 2 * 6 = 56 bytes. The test stops here on a mismatch, because the checks below read at
    // fixed offsets.
    ASSERT_EQ(bytes.size(), 44u + 2 * s.size());
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(static_cast<uint8_t>(bytes[22]), 2) << "channels";
    // The rate is stored low byte first: 34 + 86 * 256 = 22050.
    EXPECT_EQ(static_cast<uint8_t>(bytes[24]) | (static_cast<uint8_t>(bytes[25]) << 8), 22050);
    const int16_t expected[] = {0, 16384, -16384, 32767, -32767, 32767};  // beyond full scale clamps
    // 0.5 * 32767 is 16383.5, so a tolerance of one accepts rounding either way.
    for (size_t i = 0; i < s.size(); ++i) EXPECT_NEAR(Sample16(bytes, i), expected[i], 1) << "sample " << i;
    std::remove(path.c_str());
}

TEST_F(Audio, WavWriteFailuresAreReported) {
    std::string error;
    EXPECT_FALSE(WriteWav(*ConstantClip(0.1f, 10), "/nonexistent-dir/x.wav", &error));
    // The message has to contain the path, so that a log line tells which file failed.
    EXPECT_NE(error.find("/nonexistent-dir/x.wav"), std::string::npos) << error;
    EXPECT_FALSE(WriteWav(std::vector<float>{0, 0, 0}, 2, 48000, ::testing::TempDir() + "odd.wav", &error))
        << "three samples are not whole stereo frames";
}

// The suites run with SDL_AUDIODRIVER=dummy. Whatever that driver does, opening must either give
// a working device (rate adopted, lock in place) or fail with one warning and leave the headless
// clock running.
TEST_F(Audio, DeviceOpensOrFailsQuietlyOnce) {
    std::string error;
    if (AudioDevice::Open({}, &error)) {
        EXPECT_GT(AudioDevice::sampleRate(), 0);
        EXPECT_EQ(AudioEngine::sampleRate(), AudioDevice::sampleRate());
        EXPECT_FALSE(AudioEngine::SetSampleRate(22050)) << "an open device fixes the rate";
        auto* src = MakeSource(ConstantClip(0.5f, 4800));
        src->set_loop(true);
        src->Play();  // changes under the device lock while its thread pulls
        // The position is compared with this snapshot, as how soon the device's thread takes its
        // first block is up to the system.
        float before = src->time();
        bool advanced = false;
        for (int i = 0; i < 100 && !advanced; ++i) {  // up to a second for the thread to pull a block
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Each pass also changes the volume, from 0 up to at most 0.99, so that setters run
            // while the other thread is mixing.
            src->set_volume(0.01f * i);
            advanced = src->time() != before;
        }
        EXPECT_TRUE(advanced) << "the device's thread pulls blocks from the mixer";
        src->Stop();
        AudioDevice::Close();
        EXPECT_FALSE(AudioDevice::isOpen());
        // Closing releases the rate again: the kind of call refused above now succeeds.
        EXPECT_TRUE(AudioEngine::SetSampleRate(48000));
    } else {
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(AudioDevice::isOpen());
        // A second attempt fails as well, yet the warning count below covers both attempts and may
        // not exceed one.
        EXPECT_FALSE(AudioDevice::Open({}, &error));
        EXPECT_LE(log->Count(LogLevel::Warning), 1) << "a missing device is reported once";
        auto* src = MakeSource(ConstantClip(0.5f, 4800));
        src->Play();
        // 12 frames are 0.2 s, twice the length of the 4800-frame clip, so it has to end with no
        // device pulling blocks.
        Frames(12);
        EXPECT_FALSE(src->isPlaying()) << "silent runs still keep audio time";
    }
}

}  // namespace
