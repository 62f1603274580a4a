/*
 * Passes log messages to a list of sinks, renders colour tags for the terminal and holds debug
 * lines until their time has passed. Sinks, minimum level and lines share one LogState, reached
 * through S(). A message that passes the level check in Log::Write becomes a LogEntry and goes to
 * the sinks in the order they were added.
 */
#include "engine/core/log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <regex>

#include "engine/core/object.h"
#include "engine/core/time.h"

namespace hs {

namespace {
struct LogState {
    std::vector<std::shared_ptr<LogSink>> sinks;
    LogLevel minLevel = LogLevel::Info;
    std::vector<DebugLine> lines;
    // Descriptor 2 is stderr, where the console sink writes, so a log redirected to a file gets no
    // escape sequences.
    LogState() { sinks.push_back(std::make_shared<ConsoleLogSink>(isatty(2) != 0)); }
};
LogState& S() {
    static LogState s;
    return s;
}

bool ParseColour(const std::string& v, int& r, int& g, int& b) {
    static const std::pair<const char*, uint32_t> names[] = {
        {"red", 0xFF0000},     {"green", 0x008000}, {"blue", 0x0000FF},   {"yellow", 0xFFFF00},
        {"white", 0xFFFFFF},   {"black", 0x000000}, {"orange", 0xFFA500}, {"cyan", 0x00FFFF},
        {"magenta", 0xFF00FF}, {"grey", 0x808080},  {"gray", 0x808080},   {"lime", 0x00FF00}};
    // Length 7 is '#' and six digits; 9 adds two alpha digits, which substr(1, 6) ignores.
    // "#FF8000" gives r = 255, g = 128, b = 0.
    if (!v.empty() && v[0] == '#' && (v.size() == 7 || v.size() == 9)) {
        unsigned long x = std::strtoul(v.substr(1, 6).c_str(), nullptr, 16);
        r = (x >> 16) & 255;
        g = (x >> 8) & 255;
        b = x & 255;
        return true;
    }
    for (auto& [n, c] : names)
        if (v == n) {
            r = (c >> 16) & 255;
            g = (c >> 8) & 255;
            b = c & 255;
            return true;
        }
    return false;
}
}  // namespace

ConsoleLogSink::ConsoleLogSink(bool colours) : colours_(colours) {}

std::string ConsoleLogSink::RenderTags(const std::string& msg, bool colours) {
    // The \1 makes the quotes match: <color=red> and <color="red"> are tags, <color="red> stays
    // text.
    static const std::regex tag(R"(<color=("?)([#A-Za-z0-9]+)\1>|</color>)");
    std::string out;
    auto it = std::sregex_iterator(msg.begin(), msg.end(), tag);
    size_t last = 0;
    int depth = 0;
    for (; it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        // Copies the text since the previous tag. In "a<color=red>b</color>" the first tag is at 1
        // with length 11, so "a" is copied and last becomes 12, where "b" starts.
        out.append(msg, last, m.position() - last);
        last = m.position() + m.length();
        if (m.str() == "</color>") {
            if (depth > 0) --depth;
            if (colours) out += "\x1b[0m";
        } else {
            int r, g, b;
            if (!ParseColour(m[2].str(), r, g, b)) {
                // An unknown colour stays visible as text; last is already past the tag, so it
                // must be added here.
                out += m.str();
                continue;
            }
            ++depth;
            if (colours)
                out += "\x1b[38;2;" + std::to_string(r) + ";" + std::to_string(g) + ";" + std::to_string(b) + "m";
        }
    }
    out.append(msg, last, std::string::npos);
    // Ends a colour left open, which would otherwise run on into later terminal output.
    if (colours && depth > 0) out += "\x1b[0m";
    return out;
}

void ConsoleLogSink::Write(const LogEntry& e) {
    std::string text = RenderTags(e.message, colours_);
    const char* prefix = e.type == LogLevel::Error ? "[error] " : e.type == LogLevel::Warning ? "[warn] " : "";
    if (colours_ && e.type == LogLevel::Error) prefix = "\x1b[31m[error]\x1b[0m ";
    if (colours_ && e.type == LogLevel::Warning) prefix = "\x1b[33m[warn]\x1b[0m ";
    if (e.context.empty()) std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
    else std::fprintf(stderr, "%s%s  (%s)\n", prefix, text.c_str(), e.context.c_str());
}

bool CaptureLogSink::Contains(const std::string& fragment) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LogEntry& e) { return e.message.find(fragment) != std::string::npos; });
}
int CaptureLogSink::Count(LogLevel t) const {
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) { return e.type == t; }));
}

void Log::Write(LogLevel type, const std::string& msg, const Object* context) {
    auto& s = S();
    if (static_cast<int>(type) < static_cast<int>(s.minLevel)) return;
    LogEntry e{type, msg, context ? context->name() : std::string()};
    // The copied shared_ptrs also keep a removed sink alive until its Write returns.
    auto sinks = s.sinks;  // a sink may remove itself while writing
    for (auto& sink : sinks) sink->Write(e);
}
void Log::Info(const std::string& msg, const Object* c) { Write(LogLevel::Info, msg, c); }
void Log::Warning(const std::string& msg, const Object* c) { Write(LogLevel::Warning, msg, c); }
void Log::Error(const std::string& msg, const Object* c) { Write(LogLevel::Error, msg, c); }
void Log::AddSink(std::shared_ptr<LogSink> sink) { S().sinks.push_back(std::move(sink)); }
void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& v = S().sinks;
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}
void Log::ClearSinks() { S().sinks.clear(); }
void Log::SetMinimumLevel(LogLevel t) { S().minLevel = t; }
LogLevel Log::MinimumLevel() { return S().minLevel; }

void DebugLines::Add(Vector3 from, Vector3 to, Color color, float duration) {
    S().lines.push_back({from, to, color, Time::now + duration});
}
void DebugLines::AddRay(Vector3 from, Vector3 dir, Color color, float duration) {
    Add(from, from + dir, color, duration);
}
// Refers to the live list, so Add and Prune can invalidate iterators into it.
const std::vector<DebugLine>& DebugLines::All() { return S().lines; }
void DebugLines::Prune(double now) {
    auto& v = S().lines;
    // The comparison is strict: a line added at time 5 with duration 0 survives Prune(5) and goes
    // at the first later time.
    v.erase(std::remove_if(v.begin(), v.end(), [&](const DebugLine& l) { return l.until < now; }), v.end());
}

}  // namespace hs
