// The replay file and the challenge code: what is written reads back the same; damaged, foreign
// or hostile input is refused whole with one clear line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Replay.h"

using namespace hs::game;

namespace {

// The values sit near edges on purpose: the seed is above 2147483647, so a signed 32-bit reading
// would lose it; two taps share step 62, so equal steps must be accepted; one landing has a
// negative x. The refusal cases below search for these exact values in the written text, so a
// change here needs the matching change there.
Replay Sample() {
    Replay r;
    r.program = "0.1.0";
    r.seed = 4000000000u;
    r.level = 7;
    r.taps = {0, 62, 62, 164};
    r.landings = {{125, 0, 415}, {223, -116, 1243}};
    r.end = ReplayEnd{300, "floor", 12.5f};
    return r;
}

// The sample's text with `from` replaced by `to` (which must be there).
std::string Edited(const std::string& from, const std::string& to) {
    std::string t = ReplayFile::ToText(Sample());
    const size_t at = t.find(from);
    // A missing fragment is reported here with its text. EXPECT is used because gtest's ASSERT
    // macros cannot stand in a function that returns a value. The unedited text then goes back to
    // the caller.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
}

}  // namespace

TEST(ReplayFormat, AFileAndBothFormsOfTheCodeReadBackWhatWasWritten) {
    const Replay r = Sample();
    ReplayRead file = ReplayFile::Parse(ReplayFile::ToText(r));
    // ASSERT stops the test before an empty result is dereferenced on the next line; the same
    // guard stands before each later use of a decoded replay.
    ASSERT_TRUE(file) << file.error;
    EXPECT_EQ(*file.replay, r);

    ReplayRead game = ChallengeCode::Decode(ChallengeCode::Encode(r, true));
    ASSERT_TRUE(game) << game.error;
    EXPECT_EQ(*game.replay, r);

    // With false the code carries the seed and level but no game, which is why it must fit in 16
    // characters.
    const std::string code = ChallengeCode::Encode(r, false);
    // The code sits between another parameter and a fragment, so decoding must pick out the value
    // of c and stop before the #.
    ReplayRead seedOnly = ChallengeCode::Decode("https://example.invalid/housestack/?x=1&c=" + code + "#top");
    ASSERT_TRUE(seedOnly) << seedOnly.error;
    EXPECT_EQ(seedOnly.replay->seed, r.seed);
    EXPECT_EQ(seedOnly.replay->level, r.level);
    EXPECT_FALSE(seedOnly.replay->HasGame());
    EXPECT_LE(code.size(), 16u) << code;
    EXPECT_TRUE(ChallengeCode::LooksLikeCode(code)) << code;
    EXPECT_FALSE(ChallengeCode::LooksLikeCode("tests/game/data/eight_houses.replay.json"));
}

TEST(ReplayFormat, DamagedOrForeignFilesAreRefusedWithAClearLine) {
    struct Case {
        std::string text;
        std::string says;
    };
    // Most cases change one thing in a valid file, so the refusal can only come from that change.
    // The fragments must match the writer's spacing: top-level members have a space after the
    // colon, while lists and the end record are compact. Indexes in the messages count from zero:
    // in 0,62,61,164 the step that goes back is taps[2]. Seed 4294967296 is one past the largest
    // unsigned 32-bit value, and an end at step 100 falls before the tap at 164. The oversized
    // text is all spaces, so it must be refused for its size and not as unreadable JSON.
    const std::vector<Case> cases = {
        {"", "not readable JSON"},
        {"{\"format\": \"housestack-replay\", ", "not readable JSON"},
        {"[1, 2, 3]", "not a JSON object"},
        {"{\"format\": \"housestack-save\", \"formatVersion\": 1}", "not a replay: \"format\""},
        {"{\"formatVersion\": 1}", "not a replay: \"format\""},
        {Edited("\"formatVersion\": 1", "\"formatVersion\": 2"), "later layout (2)"},
        {Edited("\"formatVersion\": 1", "\"formatVersion\": true"), "formatVersion is not a whole number"},
        {Edited("\"level\": 7,\n", ""), "level is missing"},
        {Edited("\"level\": 7", "\"level\": 7, \"cheat\": 1"), "cheat is not a member of a replay"},
        {Edited("\"seed\": 4000000000", "\"seed\": -1"), "seed is out of range"},
        {Edited("\"seed\": 4000000000", "\"seed\": 4294967296"), "seed is out of range"},
        {Edited("\"seed\": 4000000000", "\"seed\": 1.5"), "seed is not a whole number"},
        {Edited("\"level\": 7", "\"level\": 1000"), "level is out of range"},
        {Edited("\"stepSeconds\": 0.02", "\"stepSeconds\": 0.0166"), "stepSeconds is not 0.02"},
        {Edited("[0,62,62,164]", "[0,62,\"x\",164]"), "taps[2] is not a whole number"},
        {Edited("[0,62,62,164]", "[0,62,61,164]"), "taps are not in step order at taps[2]"},
        {Edited("[0,62,62,164]", "{}"), "taps is not a list"},
        {Edited("[125,0,415]", "[125,0]"), "landings[0] is not [step, x, y]"},
        {Edited("[125,0,415]", "[125,0,4150000000]"), "landings[0] y is out of range"},
        {Edited("[223,-116,1243]", "[100,-116,1243]"), "landings[1] is not in step order"},
        {Edited("[125,0,415]", "[[125],0,415]"), "nested deeper"},
        {Edited("\"step\":300", "\"step\":100"), "a tap comes after the end"},
        {Edited("\"height\":12.5", "\"height\":-3"), "end.height is out of range"},
        {Edited(",\"height\":12.5", ""), "end needs step, reason and height"},
        {std::string(kMaxReplayBytes + 1, ' '), "larger than"},
    };
    for (const Case& c : cases) {
        // Only the start of the text is traced, as the oversized case would flood the output.
        SCOPED_TRACE(c.text.substr(0, 120));
        ReplayRead r = ReplayFile::Parse(c.text);
        EXPECT_FALSE(r);
        // The message only has to contain the fragment, so its other words can change freely.
        EXPECT_NE(r.error.find(c.says), std::string::npos) << "said: " << r.error;
    }
}

TEST(ReplayFormat, BadCodesAndLinksAreRefusedWithAClearLine) {
    const std::string good = ChallengeCode::Encode(Sample(), true);
    std::string flipped = good;
    // One middle character is swapped for a different one, with B standing in when it is already
    // A. The length stays the same and the new character is one a code can have, so only the check
    // can reveal the damage.
    flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
    struct Case {
        std::string text;
        std::string says;
    };
    // The two shortened codes expect different messages, so losing three characters is not
    // reported like losing four. The doubled code shows that extra data after a whole code is
    // refused and not ignored. The long run of A uses permitted characters, leaving its length as
    // the fault.
    const std::vector<Case> cases = {
        {"https://example.invalid/housestack/?level=3", "carries no game"},
        {"https://example.invalid/?c=", "carries no game"},
        {"c=abc$def", "characters a code never has"},
        {"c=A", "characters a code never has, or is cut short"},
        {"c=AAAA", "cut short"},
        {"c=" + good.substr(0, good.size() - 3), "cut short"},
        {"c=" + good.substr(0, good.size() - 4), "damaged"},
        {"c=" + flipped, "damaged (its check does not match)"},
        {"c=" + good + good, "damaged"},
        {"c=" + std::string(300000, 'A'), "too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        ReplayRead r = ChallengeCode::Decode(c.text);
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find(c.says), std::string::npos) << "said: " << r.error;
    }
}

TEST(ReplayFormat, TheDayIsADateOfTheCalendarAndGivesOneSeed) {
    EXPECT_EQ(DailySeed("2025-01-31"), DailySeed("2025-01-31"));
    // Neighbouring days across a month's end must not share a seed.
    EXPECT_NE(DailySeed("2025-01-31"), DailySeed("2025-02-01"));
    for (const char* ok : {"2024-02-29", "2025-12-31", "2000-01-01"}) EXPECT_TRUE(ValidDate(ok)) << ok;
    // 2025 is not a leap year and April has 30 days, so a check of digits and ranges alone would
    // let two of these through. A month written with one digit is refused too.
    for (const char* bad : {"2025-02-29", "2025-13-01", "2025-00-10", "2025-1-01", "../../etc", "2025-04-31", ""})
        EXPECT_FALSE(ValidDate(bad)) << bad;
    EXPECT_TRUE(ValidDate(TodayUtc())) << TodayUtc();
}
