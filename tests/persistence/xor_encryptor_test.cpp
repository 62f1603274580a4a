// File XOR encryptor: round trips in both modes for sizes around a kilobyte and past a block,
// the key stream, the frames the routines wait, and failures that leave every file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "persistence/XOREncryptor.h"
#include "tests/persistence/persistence_fixture.h"
#include "tests/testing/data_folder.h"
#include "tests/testing/engine_fixture.h"

using namespace hs;
using namespace hs::persistence;
namespace fs = std::filesystem;
using namespace persistencetest;

namespace {

// Scrambles files in a temporary folder and compares the results byte by byte with values worked
// out from the input and the key. Inputs come from a repeatable formula, so expected bytes can be
// rebuilt at any time instead of being stored. The direct tests call XOREncryptor::Run, while the
// routine tests go through RunRoutine, which also counts frames. The key is static state shared by
// all of them, so the fixture restores it around each test.
std::string Pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = char((i * 131 + 7) & 0xFF);
    return s;
}

class XorTest : public hs::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder = std::make_unique<hs::testing::ScopedDataFolder>();
        XOREncryptor::XorKey = XOREncryptor::DefaultXorKey();
    }
    void TearDown() override {
        // Restored here as well, so a test that stops early with another key set cannot pass it on
        // to tests outside this fixture.
        XOREncryptor::XorKey = XOREncryptor::DefaultXorKey();
        folder.reset();
        EngineTest::TearDown();
    }
    fs::path P(const std::string& name) const { return folder->path() / name; }
    /// Runs a routine on a fresh object, counting the frames until it ends.
    int RunRoutine(Routine r) {
        auto* host = SceneObject::Create("XorHost")->Add<Holder>();
        RoutineHandle h = host->StartRoutine(std::move(r));
        int frames = 0;
        // The limit turns a routine that never ends into a result of 1000 instead of a hung test.
        // A routine that finishes inside StartRoutine gives 0.
        while (h.running() && frames < 1000) {
            Frames(1);
            ++frames;
        }
        DestroyNow(host->sceneObject());
        return frames;
    }
    // Has no behaviour of its own; routines are started on a component, and this is the smallest
    // one.
    class Holder : public Component {};
    std::unique_ptr<hs::testing::ScopedDataFolder> folder;
};

TEST_F(XorTest, BothModesRestoreEverySizeAroundAKilobyte) {
    const std::string key = XOREncryptor::XorKey;
    // Fixes the default key, and with it the length of 16 that the index i % 16 below depends on.
    ASSERT_EQ(key, "PlumTreeBridge58");
    for (XOREncryptor::Mode mode : {XOREncryptor::Mode::Whole, XOREncryptor::Mode::First1KB}) {
        // 0 and 1 are the smallest inputs, 1023 to 1025 straddle the end of the scrambled part in
        // First1KB mode, and 5000 lies well beyond it.
        for (size_t n : {size_t(0), size_t(1), size_t(1023), size_t(1024), size_t(1025), size_t(5000)}) {
            SCOPED_TRACE(std::to_string(n) + (mode == XOREncryptor::Mode::Whole ? " whole" : " first kilobyte"));
            const std::string plain = Pattern(n);
            WriteBytes(P("in.bin"), plain);
            ASSERT_TRUE(XOREncryptor::Run(P("in.bin"), P("out.bin"), mode));
            const std::string scrambled = ReadBytes(P("out.bin"));
            ASSERT_EQ(scrambled.size(), n);
            for (size_t i = 0; i < n; ++i) {
                // For byte 1030, Whole mode expects the XOR with key character 1030 % 16 = 6,
                // while First1KB expects the plain byte.
                const bool xored = mode == XOREncryptor::Mode::Whole || i < 1024;
                const char want = xored ? char(plain[i] ^ key[i % 16]) : plain[i];
                ASSERT_EQ(scrambled[i], want) << "byte " << i;
            }
            // In place, the same operation gives the input back.
            ASSERT_TRUE(XOREncryptor::Run(P("out.bin"), P("out.bin"), mode));
            EXPECT_EQ(ReadBytes(P("out.bin")), plain);
            // The two entries are in.bin and out.bin, the latter rewritten in place.
            EXPECT_EQ(Entries(folder->path()).size(), 2u) << "no temporary left behind";
        }
    }
}

TEST_F(XorTest, WholeFileRoutineWaitsAfterEachFullBlockAndTheLast) {
    // 5 MiB splits into blocks of 2, 2 and 1 MiB, hence three waits.
    const size_t n = 5 * 1024 * 1024;
    const std::string plain = Pattern(n);
    WriteBytes(P("big.bin"), plain);
    size_t bufferSize = 0;
    const int frames = RunRoutine(XOREncryptor::EncryptFileXORStreaming(
        P("big.bin"), P("big.x"), [&](std::vector<uint8_t>& b) { bufferSize = b.size(); }));
    EXPECT_EQ(frames, 3) << "after 2 MiB, 4 MiB and the last byte";
    // The buffer handed over keeps its full block size although the last read filled only half of
    // it.
    EXPECT_EQ(bufferSize, XOREncryptor::kBlock);
    // Applying the same key stream again undoes the first pass; the empty callback shows that the
    // buffer need not be asked for.
    RunRoutine(XOREncryptor::EncryptFileXORStreaming(P("big.x"), P("big.y"), {}));
    EXPECT_EQ(ReadBytes(P("big.y")), plain);

    // An empty file ends at once, with a buffer of zeros.
    WriteBytes(P("empty.bin"), "");
    std::vector<uint8_t> got;
    EXPECT_EQ(RunRoutine(XOREncryptor::EncryptFileXORStreaming(P("empty.bin"), P("empty.x"),
                                                               [&](std::vector<uint8_t>& b) { got = b; })),
              0);
    EXPECT_EQ(got, std::vector<uint8_t>(XOREncryptor::kBlock, 0));
    EXPECT_EQ(ReadBytes(P("empty.x")), "");
}

TEST_F(XorTest, FirstKilobyteRoutineLogsOneLinePerCopiedBlock) {
    WriteBytes(P("small.bin"), Pattern(500));
    bool done = false;
    RunRoutine(XOREncryptor::EncryptFirst1KB(P("small.bin"), P("small.x"), [&](bool ok) { done = ok; }));
    EXPECT_TRUE(done);
    // With 500 bytes nothing lies past the first kilobyte, so there is no block to copy and no
    // progress to log.
    EXPECT_FALSE(log->Contains("1kb加密进度"));

    WriteBytes(P("mid.bin"), Pattern(40000));
    RunRoutine(XOREncryptor::EncryptFirst1KB(P("mid.bin"), P("mid.x"), {}));
    int lines = 0;
    for (const auto& e : log->entries) lines += e.message.find("1kb加密进度") != std::string::npos;
    // 40,000 less the scrambled 1,024 leaves 38,976, copied as 16,384, 16,384 and 6,208.
    EXPECT_EQ(lines, 3);  // 38,976 bytes in blocks of 16,384
    EXPECT_TRUE(log->Contains("1kb加密进度: 100.0%"));
}

TEST_F(XorTest, FailuresAreClearAndLeaveEveryFileAsItWas) {
    // Missing input, a folder as input, an empty key, a folder that does not exist.
    auto r = XOREncryptor::Run(P("missing.bin"), P("out.bin"), XOREncryptor::Mode::Whole);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("no such file"), std::string::npos) << r.error;
    EXPECT_FALSE(fs::exists(P("out.bin")));
    r = XOREncryptor::Run(folder->path().string(), P("out.bin"), XOREncryptor::Mode::Whole);
    EXPECT_NE(r.error.find("not a regular file"), std::string::npos) << r.error;
    WriteBytes(P("in.bin"), Pattern(3000));
    // Existing content in the target makes any partial or early overwrite visible in the checks
    // that follow.
    WriteBytes(P("out.bin"), "keep me");
    XOREncryptor::XorKey = "";
    r = XOREncryptor::Run(P("in.bin"), P("out.bin"), XOREncryptor::Mode::Whole);
    EXPECT_NE(r.error.find("key is empty"), std::string::npos) << r.error;
    // Put back at once, so that the next failures come from the file system and not from the key.
    XOREncryptor::XorKey = XOREncryptor::DefaultXorKey();
    // A missing parent folder is an error; it is not created on the way.
    EXPECT_FALSE(XOREncryptor::Run(P("in.bin"), P("nowhere/out.bin"), XOREncryptor::Mode::Whole));

    // A write that fails mid-way: the target keeps its old bytes and no temporary stays.
    FailNextFileWrite(FileWriteStage::Write, ENOSPC);
    r = XOREncryptor::Run(P("in.bin"), P("out.bin"), XOREncryptor::Mode::Whole);
    EXPECT_FALSE(r);
    EXPECT_EQ(ReadBytes(P("out.bin")), "keep me");
    // Fails at the last step, when the new bytes are already written elsewhere. Input and target
    // are the same file here, so a direct overwrite would have lost the only copy.
    FailNextFileWrite(FileWriteStage::Rename, EIO);
    EXPECT_FALSE(XOREncryptor::Run(P("in.bin"), P("in.bin"), XOREncryptor::Mode::First1KB));
    EXPECT_EQ(ReadBytes(P("in.bin")), Pattern(3000));
    // Still just in.bin and out.bin: both injected failures removed their temporary file.
    EXPECT_EQ(Entries(folder->path()).size(), 2u);

    // The routine reports the reason and does not call onSuccess.
    allowErrors = true;
    bool called = false;
    std::string why;
    // The last argument receives the failure text, which has to name the file concerned.
    RunRoutine(XOREncryptor::EncryptFirst1KB(
        P("missing.bin"), P("x.bin"), [&](bool) { called = true; }, [&](const std::string& e) { why = e; }));
    EXPECT_FALSE(called);
    EXPECT_NE(why.find("missing.bin"), std::string::npos);
}

}  // namespace
