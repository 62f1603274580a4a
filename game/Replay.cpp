/*
 * Reads, writes and compares recorded games in two forms: a JSON file and a compact challenge
 * code. Both readers return either a replay that passed their checks or an error text. The code is
 * a run of bytes and varints followed by four check bytes, all in URL-friendly base64.
 * ReadReplayArgument chooses between file and code, ReplayCheck::Compare finds the first
 * difference between a recording and its rerun, and the functions at the end derive the daily seed
 * and handle dates.
 */
#include "game/Replay.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/platform/file_output.h"
#include "persistence/Json.h"
#include "persistence/JsonText.h"

using namespace hs::persistence;

using hs::json;

namespace hs::game {

namespace {

constexpr int kMaxDepth = 3;  // the object, its arrays, a landing's array
// This limit and the three below apply to the file reader and the code reader alike, so lowering
// one can make existing recordings of either form unreadable.
constexpr size_t kMaxProgramBytes = 64;
constexpr size_t kMaxReasonBytes = 32;
constexpr double kMaxHeight = 1e6;
// Coordinates are counted in thousandths, so this is a million units each way. It also fits an
// int32_t, which the narrowing casts after the checks rely on.
constexpr int32_t kMaxCoordinate = 1000000000;

// Integer thousandths as text with three decimals: -1250 becomes "-1.250".
std::string Fixed3(int32_t thousandths) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", thousandths / 1000.0);
    return buf;
}

// ---- reading the JSON file ----

struct Reader {
    std::string error;
    // Keeps the first message only, and returns false so that a caller can fail and leave in one
    // statement.
    bool Fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }
    // Writes out only on success. The bounds are inclusive, and hi must not be negative because it
    // is also compared as unsigned.
    bool Integer(const json& j, const std::string& what, int64_t lo, int64_t hi, int64_t& out) {
        if (!j.is_number_integer()) return Fail(what + " is not a whole number");
        // Large unsigned numbers are refused here, because one beyond the int64_t range would not
        // survive the signed read below.
        if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(hi))
            return Fail(what + " is out of range (" + j.dump() + ")");
        const int64_t v = j.get<int64_t>();
        if (v < lo || v > hi) return Fail(what + " is out of range (" + j.dump() + ")");
        out = v;
        return true;
    }
    bool Text(const json& j, const std::string& what, size_t maxBytes, std::string& out) {
        if (!j.is_string()) return Fail(what + " is not a text");
        out = j.get<std::string>();
        if (out.size() > maxBytes) return Fail(what + " is too long");
        return true;
    }
};

bool ReadEnd(Reader& rd, const json& j, ReplayEnd& end) {
    if (!j.is_object()) return rd.Fail("end is not an object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "step" && it.key() != "reason" && it.key() != "height")
            return rd.Fail("end." + it.key() + " is not a member of a replay");
    if (!j.contains("step") || !j.contains("reason") || !j.contains("height"))
        return rd.Fail("end needs step, reason and height");
    if (!rd.Integer(j["step"], "end.step", 0, kMaxReplayStep, end.step)) return false;
    if (!rd.Text(j["reason"], "end.reason", kMaxReasonBytes, end.reason)) return false;
    const json& h = j["height"];
    if (!h.is_number()) return rd.Fail("end.height is not a number");
    const double v = h.get<double>();
    // Tested as a double, before the narrowing to float, so the message can quote the number as it
    // stands in the file.
    if (!std::isfinite(v) || v < 0 || v > kMaxHeight) return rd.Fail("end.height is out of range (" + h.dump() + ")");
    end.height = static_cast<float>(v);
    return true;
}

// Fills r as it goes, so after a false return r may be half filled; Parse then drops it and passes
// on the error alone.
bool ReadObject(Reader& rd, const json& j, Replay& r) {
    if (!j.is_object()) return rd.Fail("not a replay: the text is not a JSON object");
    // What it is before anything else: a foreign file is named as such.
    if (!j.contains("format") || !j["format"].is_string() || j["format"].get<std::string>() != kReplayFormat)
        return rd.Fail("not a replay: \"format\" is not \"" + std::string(kReplayFormat) + "\"");
    int64_t version = 0;
    if (!j.contains("formatVersion")) return rd.Fail("formatVersion is missing");
    if (!rd.Integer(j["formatVersion"], "formatVersion", 1, 1000000, version)) return false;
    // Judged before the member names, so a file of a later layout is reported as that and not as
    // one with unknown members.
    if (version > kReplayFormatVersion)
        return rd.Fail("the replay is of a later layout (" + std::to_string(version) + ") than this program reads (" +
                       std::to_string(kReplayFormatVersion) + ")");
    static const char* kMembers[] = {"format",      "formatVersion", "program",  "seed", "level",
                                     "stepSeconds", "taps",          "landings", "end"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* m : kMembers) known = known || it.key() == m;
        if (!known) return rd.Fail(it.key() + " is not a member of a replay");
    }
    for (const char* m : kMembers)
        if (!j.contains(m)) return rd.Fail(std::string(m) + " is missing");
    if (!rd.Text(j["program"], "program", kMaxProgramBytes, r.program)) return false;
    int64_t v = 0;
    // Read through 64 bits because a seed may use the whole unsigned 32-bit range, which a signed
    // 32-bit value cannot hold.
    if (!rd.Integer(j["seed"], "seed", 0, 0xFFFFFFFFLL, v)) return false;
    r.seed = static_cast<uint32_t>(v);
    if (!rd.Integer(j["level"], "level", 0, kMaxReplayLevel, v)) return false;
    r.level = static_cast<int32_t>(v);
    const json& step = j["stepSeconds"];
    // Steps are the only measure of time in a replay, so another step length would give every
    // recorded number a different meaning. The small tolerance absorbs rounding in the decimal
    // text.
    if (!step.is_number() || std::fabs(step.get<double>() - 0.02) > 1e-9)
        return rd.Fail("stepSeconds is not 0.02, the step this program counts in");

    const json& taps = j["taps"];
    if (!taps.is_array()) return rd.Fail("taps is not a list");
    if (taps.size() > kMaxReplayTaps)
        return rd.Fail("taps holds more than " + std::to_string(kMaxReplayTaps) + " taps");
    for (size_t i = 0; i < taps.size(); ++i) {
        int64_t s = 0;
        if (!rd.Integer(taps[i], "taps[" + std::to_string(i) + "]", 0, kMaxReplayStep, s)) return false;
        // Equal steps are allowed: 50, 120, 120 passes, while 50, 120, 119 fails at taps[2].
        if (!r.taps.empty() && s < r.taps.back())
            return rd.Fail("taps are not in step order at taps[" + std::to_string(i) + "]");
        r.taps.push_back(s);
    }
    const json& landings = j["landings"];
    if (!landings.is_array()) return rd.Fail("landings is not a list");
    if (landings.size() > kMaxReplayTaps) return rd.Fail("landings holds too many landings");
    for (size_t i = 0; i < landings.size(); ++i) {
        const std::string what = "landings[" + std::to_string(i) + "]";
        const json& l = landings[i];
        if (!l.is_array() || l.size() != 3) return rd.Fail(what + " is not [step, x, y]");
        ReplayLanding land;
        int64_t x = 0, y = 0;
        if (!rd.Integer(l[0], what + " step", 0, kMaxReplayStep, land.step)) return false;
        if (!rd.Integer(l[1], what + " x", -kMaxCoordinate, kMaxCoordinate, x)) return false;
        if (!rd.Integer(l[2], what + " y", -kMaxCoordinate, kMaxCoordinate, y)) return false;
        land.x = static_cast<int32_t>(x);
        land.y = static_cast<int32_t>(y);
        if (!r.landings.empty() && land.step < r.landings.back().step) return rd.Fail(what + " is not in step order");
        r.landings.push_back(land);
    }
    ReplayEnd end;
    if (!ReadEnd(rd, j["end"], end)) return false;
    // Both lists are known to be in step order by now, so comparing their last entries with the
    // end covers all the others.
    if (!r.taps.empty() && r.taps.back() > end.step) return rd.Fail("a tap comes after the end");
    if (!r.landings.empty() && r.landings.back().step > end.step) return rd.Fail("a landing comes after the end");
    r.end = end;
    return true;
}

// ---- the binary form of the challenge code ----

constexpr uint8_t kCodeLayout = 1;
// Set when the code carries a played game after the seed and level; without it the code is just a
// challenge to play.
constexpr uint8_t kFlagGame = 1;
constexpr size_t kMaxCodeChars = 256 * 1024;

// Seven bits per byte, lowest first, with the top bit set on every byte but the last. 300 is 2 *
// 128 + 44, so it becomes 0xAC (44 with the top bit) and then 0x02.
void PutVarint(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        out += static_cast<char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    out += static_cast<char>(v);
}
// Interleaves the signs so that small negative numbers also make short varints: 0, -1, 1, -2
// become 0, 1, 2, 3. A plain cast would turn -1 into a ten-byte varint.
uint64_t ZigZag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t UnZigZag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

// Reads forward through the bytes up to end, which Decode sets to where the check bytes start.
// Once ok is false it stays false, so a caller may do several reads and test it once afterwards.
// It holds a reference, so the string must outlive the reader.
struct ByteReader {
    const std::string& b;
    size_t pos = 0;
    size_t end;
    bool ok = true;
    ByteReader(const std::string& bytes, size_t until) : b(bytes), end(until) {}
    uint64_t Varint() {
        uint64_t v = 0;
        // Shifts run 0, 7, up to 63, so a number takes at most ten bytes; if the tenth still asks
        // for more, the read fails.
        for (int shift = 0; shift < 64; shift += 7) {
            if (pos >= end) {
                ok = false;
                return 0;
            }
            const uint8_t c = static_cast<uint8_t>(b[pos++]);
            v |= static_cast<uint64_t>(c & 0x7F) << shift;
            if (!(c & 0x80)) return v;
        }
        ok = false;
        return 0;
    }
    uint8_t Byte() {
        if (pos >= end) {
            ok = false;
            return 0;
        }
        return static_cast<uint8_t>(b[pos++]);
    }
    std::string Text(size_t maxBytes) {
        const uint64_t n = Varint();
        // The length comes from the code itself, so it is compared with the limit and with the
        // bytes left before anything is copied. pos never passes end, so the subtraction cannot
        // wrap.
        if (!ok || n > maxBytes || n > end - pos) {
            ok = false;
            return {};
        }
        std::string s = b.substr(pos, static_cast<size_t>(n));
        pos += static_cast<size_t>(n);
        return s;
    }
};

std::string Check(const std::string& bytes) {
    // The first four bytes of the MD5 digest, from its hex form.
    const std::string hex = json_tools::Cipher::MD5Hex(bytes);
    std::string out;
    // Each pair of hex digits makes one byte, so eight digits give the four check bytes: "a3"
    // becomes 0xA3.
    for (size_t i = 0; i < 8; i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::string ToBase64Url(const std::string& bytes) {
    std::string s = json_tools::Cipher::Base64Encode(bytes);
    while (!s.empty() && s.back() == '=') s.pop_back();
    // '+' and '/' have meanings of their own in a link, so '-' and '_' take their places. The
    // padding is dropped above, as the length alone is enough to restore it.
    for (char& c : s) c = c == '+' ? '-' : c == '/' ? '_' : c;
    return s;
}

std::optional<std::string> FromBase64Url(std::string s) {
    // Checked before the swap back, so a '+', '/' or '=' in the text is refused: the encoder never
    // leaves one in.
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return std::nullopt;
    for (char& c : s) c = c == '-' ? '+' : c == '_' ? '/' : c;
    // Four characters hold three bytes, and a remainder of 2 or 3 holds one or two. A single
    // leftover character has only six bits, less than a byte, so the text must have been cut.
    if (s.size() % 4 == 1) return std::nullopt;
    while (s.size() % 4 != 0) s += '=';
    return json_tools::Cipher::Base64Decode(s);
}

// The `c` parameter of a link, or the text itself when it is no link.
std::string CodeOf(const std::string& text) {
    // For "?level=3&c=AbC#top" the query is "level=3&c=AbC" once the fragment is cut off, and its
    // second part gives "AbC". Text with neither a '?' nor a leading "c=" is taken as the code
    // itself.
    const size_t q = text.find('?');
    if (q == std::string::npos && text.find("c=") != 0) return text;
    std::string query = q == std::string::npos ? text : text.substr(q + 1);
    if (const size_t hash = query.find('#'); hash != std::string::npos) query.resize(hash);
    size_t at = 0;
    // After the last part, at becomes one more than the size, which ends the loop. A query without
    // a c= part yields an empty string, and Decode reports that as a link without a game.
    while (at <= query.size()) {
        size_t amp = query.find('&', at);
        if (amp == std::string::npos) amp = query.size();
        const std::string part = query.substr(at, amp - at);
        if (part.rfind("c=", 0) == 0) return part.substr(2);
        at = amp + 1;
    }
    return "";
}

}  // namespace

// ---- the file ----

std::string ReplayFile::ToText(const Replay& r) {
    json j = json::object();
    j["format"] = kReplayFormat;
    j["formatVersion"] = kReplayFormatVersion;
    j["program"] = r.program;
    j["seed"] = r.seed;
    j["level"] = r.level;
    j["stepSeconds"] = 0.02;
    j["taps"] = json::array();
    for (int64_t t : r.taps) j["taps"].push_back(t);
    j["landings"] = json::array();
    for (const ReplayLanding& l : r.landings) j["landings"].push_back(json::array({l.step, l.x, l.y}));
    // The reader insists on an end member, so a replay without one is written with the default
    // values.
    const ReplayEnd end = r.end.value_or(ReplayEnd{});
    json e = json::object();
    e["step"] = end.step;
    e["reason"] = end.reason;
    // The score has one decimal; written as that decimal, not as the float's binary digits.
    e["height"] = std::isfinite(end.height) ? std::round(static_cast<double>(end.height) * 10.0) / 10.0 : 0.0;
    j["end"] = e;
    // One line per member, with the lists kept on one line each: a replay stays readable.
    std::string out = "{\n";
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        out +=
            "  " + hs::persistence::JsonText::Dump(json(it.key())) + ": " + hs::persistence::JsonText::Dump(it.value());
        out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += "}\n";
    return out;
}

ReplayRead ReplayFile::Parse(const std::string& text) {
    ReplayRead out;
    // Size and nesting are checked on the raw text, before the parser builds anything from it.
    if (text.size() > kMaxReplayBytes) {
        out.error = "the replay is larger than " + std::to_string(kMaxReplayBytes) + " bytes";
        return out;
    }
    if (hs::persistence::JsonText::Depth(text, kMaxDepth) > kMaxDepth) {
        out.error = "the replay is nested deeper than a replay is";
        return out;
    }
    std::string why;
    std::optional<json> j = hs::persistence::JsonText::Parse(text, &why);
    if (!j) {
        out.error = "the replay is not readable JSON (" + why + ")";
        return out;
    }
    Reader rd;
    Replay r;
    if (!ReadObject(rd, *j, r)) {
        out.error = rd.error;
        return out;
    }
    out.replay = std::move(r);
    return out;
}

ReplayRead ReplayFile::Read(const std::string& path) {
    ReplayRead out;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.error = "cannot open the replay " + path;
        return out;
    }
    std::string text;
    char buf[65536];
    // The last read usually comes up short and sets the stream's fail state, yet gcount still
    // holds the tail; without the second condition that tail would be lost. The size is tested per
    // block, so an oversized file is not read to its end.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxReplayBytes) {
            out.error = path + ": the replay is larger than " + std::to_string(kMaxReplayBytes) + " bytes";
            return out;
        }
    }
    if (in.bad()) {
        out.error = "cannot read the replay " + path;
        return out;
    }
    out = Parse(text);
    if (!out) out.error = path + ": " + out.error;
    return out;
}

// Returns an empty string on success, otherwise the error text.
std::string ReplayFile::Write(const std::string& path, const Replay& r) {
    hs::FileWriteOptions o;
    o.followUserPath = true;
    const hs::FileResult w = hs::WriteFileWhole(path, ToText(r), o);
    return w ? std::string() : w.error;
}

// ---- the code ----

std::string ChallengeCode::Encode(const Replay& r, bool withGame) {
    // A replay without a game falls back to a code with the seed and level only, even if the game
    // was asked for. The end is read below without a test, so this relies on HasGame() implying
    // one.
    withGame = withGame && r.HasGame();
    std::string b;
    b += static_cast<char>(kCodeLayout);
    b += static_cast<char>(withGame ? kFlagGame : 0);
    PutVarint(b, r.seed);
    PutVarint(b, static_cast<uint64_t>(r.level));
    if (withGame) {
        PutVarint(b, r.program.size());
        b += r.program;
        PutVarint(b, r.taps.size());
        int64_t last = 0;
        for (int64_t t : r.taps) {
            // Steps are stored as differences, which keeps the varints short: 50, 120, 120 is
            // written as 50, 70, 0. The list must be in step order, because a negative difference
            // would be cast to a huge unsigned number.
            PutVarint(b, static_cast<uint64_t>(t - last));
            last = t;
        }
        PutVarint(b, r.landings.size());
        last = 0;
        for (const ReplayLanding& l : r.landings) {
            PutVarint(b, static_cast<uint64_t>(l.step - last));
            last = l.step;
            PutVarint(b, ZigZag(l.x));
            PutVarint(b, ZigZag(l.y));
        }
        PutVarint(b, static_cast<uint64_t>(r.end->step));
        PutVarint(b, r.end->reason.size());
        b += r.end->reason;
        // Height is stored in whole tenths of a metre: 12.3 becomes 123, and Decode divides by 10
        // again.
        PutVarint(b, static_cast<uint64_t>(std::lround(std::max(0.0f, r.end->height) * 10.0f)));
    }
    // The check covers every byte before it, the layout and flags included, so it has to be added
    // last.
    b += Check(b);
    return ToBase64Url(b);
}

bool ChallengeCode::LooksLikeCode(const std::string& text) {
    if (text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0) return true;
    if (text.find("?c=") != std::string::npos || text.find("&c=") != std::string::npos || text.rfind("c=", 0) == 0)
        return true;
    if (text.empty() || text.size() > kMaxCodeChars) return false;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    // A bare word could be a file name too: a code is long and has no dot.
    return text.size() >= 12;
}

ReplayRead ChallengeCode::Decode(const std::string& codeOrLink) {
    ReplayRead out;
    const std::string code = CodeOf(codeOrLink);
    if (code.empty()) {
        out.error = "the link carries no game (no c= in it)";
        return out;
    }
    if (code.size() > kMaxCodeChars) {
        out.error = "the challenge code is too long";
        return out;
    }
    std::optional<std::string> bytes = FromBase64Url(code);
    if (!bytes) {
        out.error = "the challenge code has characters a code never has, or is cut short";
        return out;
    }
    // Two bytes for layout and flags and four for the check are the least the steps below can take
    // apart; the subtraction that follows depends on it.
    if (bytes->size() < 2 + 4) {
        out.error = "the challenge code is cut short";
        return out;
    }
    const size_t body = bytes->size() - 4;
    // Compared before any field is read, so a miscopied link is reported as damaged and not as
    // some odd seed or step.
    if (Check(bytes->substr(0, body)) != bytes->substr(body)) {
        out.error = "the challenge code is damaged (its check does not match): copy the whole link again";
        return out;
    }
    ByteReader rd(*bytes, body);
    const uint8_t layout = rd.Byte();
    if (layout != kCodeLayout) {
        out.error = "the challenge code is of a layout (" + std::to_string(layout) + ") this program does not read";
        return out;
    }
    const uint8_t flags = rd.Byte();
    // An unknown flag would mean data this reader cannot place, so the code is refused instead of
    // being read in part.
    if (flags & ~kFlagGame) {
        out.error = "the challenge code asks for something this program does not know";
        return out;
    }
    Replay r;
    const uint64_t seed = rd.Varint();
    const uint64_t level = rd.Varint();
    // Sets the message and returns a copy of out, whose replay is still empty because it is filled
    // only at the very end.
    auto bad = [&out](const std::string& why) {
        out.error = "the challenge code is damaged: " + why;
        return out;
    };
    if (!rd.ok || seed > 0xFFFFFFFFull) return bad("its seed");
    if (level > static_cast<uint64_t>(kMaxReplayLevel)) return bad("its level is out of range");
    r.seed = static_cast<uint32_t>(seed);
    r.level = static_cast<int32_t>(level);
    if (flags & kFlagGame) {
        r.program = rd.Text(kMaxProgramBytes);
        const uint64_t nTaps = rd.Varint();
        // A failed read of the program's name shows up here too, since ok stays false from then
        // on.
        if (!rd.ok || nTaps > kMaxReplayTaps) return bad("its taps");
        int64_t at = 0;
        for (uint64_t i = 0; i < nTaps && rd.ok; ++i) {
            const uint64_t d = rd.Varint();
            // The difference is tested alone first; with both terms then within kMaxReplayStep,
            // the sum can be formed and tested in turn.
            if (d > static_cast<uint64_t>(kMaxReplayStep) || at + static_cast<int64_t>(d) > kMaxReplayStep)
                return bad("a tap's step");
            at += static_cast<int64_t>(d);
            r.taps.push_back(at);
        }
        const uint64_t nLandings = rd.Varint();
        if (!rd.ok || nLandings > kMaxReplayTaps) return bad("its landings");
        // Landing steps are differences of their own and start again from 0, not from the last
        // tap.
        at = 0;
        for (uint64_t i = 0; i < nLandings && rd.ok; ++i) {
            ReplayLanding l;
            const uint64_t d = rd.Varint();
            const int64_t x = UnZigZag(rd.Varint());
            const int64_t y = UnZigZag(rd.Varint());
            if (d > static_cast<uint64_t>(kMaxReplayStep) || at + static_cast<int64_t>(d) > kMaxReplayStep ||
                std::llabs(x) > kMaxCoordinate || std::llabs(y) > kMaxCoordinate)
                return bad("a landing");
            at += static_cast<int64_t>(d);
            l.step = at;
            l.x = static_cast<int32_t>(x);
            l.y = static_cast<int32_t>(y);
            r.landings.push_back(l);
        }
        ReplayEnd end;
        const uint64_t endStep = rd.Varint();
        end.reason = rd.Text(kMaxReasonBytes);
        const uint64_t tenths = rd.Varint();
        if (!rd.ok || endStep > static_cast<uint64_t>(kMaxReplayStep) ||
            tenths > static_cast<uint64_t>(kMaxHeight * 10))
            return bad("its end");
        end.step = static_cast<int64_t>(endStep);
        end.height = static_cast<float>(static_cast<double>(tenths) / 10.0);
        if ((!r.taps.empty() && r.taps.back() > end.step) || (!r.landings.empty() && r.landings.back().step > end.step))
            return bad("it goes on after its end");
        r.end = end;
    }
    if (!rd.ok) return bad("it is cut short");
    // Leftover bytes mean the contents do not match the layout, even though the check was right.
    if (rd.pos != body) return bad("it has bytes after the game");
    out.replay = std::move(r);
    return out;
}

ReplayRead ReadReplayArgument(const std::string& text) {
    if (text.empty()) return ReplayRead{std::nullopt, "--replay needs a replay file, a challenge link or a code"};
    // A file that can be opened wins, even if its name would pass for a code. Text that is neither
    // goes to the file reader too, so a mistyped path is answered with "cannot open".
    std::ifstream probe(text, std::ios::binary);
    if (probe.good() || !ChallengeCode::LooksLikeCode(text)) return ReplayFile::Read(text);
    return ChallengeCode::Decode(text);
}

// ---- the check ----

ReplayCheck ReplayCheck::Compare(const Replay& recorded, const Replay& replayed) {
    ReplayCheck c;
    // Only the landings both games have are compared one by one. A difference in number is
    // reported after that, so an earlier drift, the likelier cause, is named first.
    const size_t n = std::min(recorded.landings.size(), replayed.landings.size());
    for (size_t i = 0; i < n; ++i) {
        const ReplayLanding& a = recorded.landings[i];
        const ReplayLanding& b = replayed.landings[i];
        // Counted before the comparison, so the landing that drifted is included.
        ++c.landingsChecked;
        if (a == b) continue;
        c.matched = false;
        std::ostringstream s;
        s << "landing " << (i + 1) << " at step " << a.step << ": recorded x " << Fixed3(a.x) << " y " << Fixed3(a.y);
        s << ", now at step " << b.step << " x " << Fixed3(b.x) << " y " << Fixed3(b.y);
        c.firstDrift = s.str();
        return c;
    }
    if (recorded.landings.size() != replayed.landings.size()) {
        c.matched = false;
        c.firstDrift = "recorded " + std::to_string(recorded.landings.size()) + " landings, now " +
            std::to_string(replayed.landings.size());
        return c;
    }
    const ReplayEnd a = recorded.end.value_or(ReplayEnd{});
    const ReplayEnd b = replayed.end.value_or(ReplayEnd{});
    // Reason and step must be equal, but a stored height is rounded to one decimal: a game that
    // reached 12.34 is kept as 12.3, and the 0.04 between them must not count as a drift.
    if (a.reason != b.reason || a.step != b.step || std::fabs(a.height - b.height) > 0.05f) {
        c.matched = false;
        std::ostringstream s;
        s << "the end: recorded " << (a.reason.empty() ? "-" : a.reason) << " at step " << a.step << " with "
          << a.height << " m, now " << (b.reason.empty() ? "-" : b.reason) << " at step " << b.step << " with "
          << b.height << " m";
        c.firstDrift = s.str();
    }
    return c;
}

// ---- the day ----

uint32_t DailySeed(const std::string& date) {
    // FNV-1a over the date's text: the same number on every machine.
    uint32_t h = 2166136261u;
    // The fixed words are part of the hashed text, so changing them, or the way the date is
    // written, would change the seed of every day.
    for (unsigned char c : "housestack daily " + date) {
        h ^= c;
        // Unsigned arithmetic wraps modulo 2^32 by definition, which the hash depends on.
        h *= 16777619u;
    }
    return h;
}

std::string TodayUtc() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
#if defined(_WIN32)
    gmtime_s(&tm, &now);
#else
    gmtime_r(&now, &tm);
#endif
    char buf[40];
    // tm counts years from 1900 and months from 0, so 124, 1 and 9 give "2024-02-09". The leading
    // zeros keep the form that ValidDate expects.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buf;
}

bool ValidDate(const std::string& date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
    // With every digit position checked, the conversions below cannot throw or pick up a sign or a
    // space.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!std::isdigit(static_cast<unsigned char>(date[i]))) return false;
    const int y = std::stoi(date.substr(0, 4)), m = std::stoi(date.substr(5, 2)), d = std::stoi(date.substr(8, 2));
    if (y < 2000 || m < 1 || m > 12 || d < 1) return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // 2024-02-29 passes because February then allows 28 + 1 days. 2100-02-29 fails, as 2100
    // divides by 100 but not by 400.
    return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

}  // namespace hs::game
