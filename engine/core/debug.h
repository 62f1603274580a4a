// Logging. Debug::Log / LogWarning / LogError fan out to the installed sinks. The console sink
// turns <color=#RRGGBB> rich-text tags into terminal colours; CaptureLogSink keeps lines for
// tests. Debug::DrawLine records lines for the debug overlay. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace hs {

class Object;

enum class LogType { Log = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogType type;
    std::string message;
    std::string context;  ///< name of the context object, empty without one
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& e) = 0;
};

/// Writes to stderr; colour tags become ANSI colours when the stream is a terminal (or forced).
class ConsoleLogSink : public LogSink {
public:
    explicit ConsoleLogSink(bool colours);
    void Write(const LogEntry& e) override;
    /// The terminal form of a message with colour tags, exposed for tests.
    static std::string RenderTags(const std::string& msg, bool colours);

private:
    bool colours_;
};

/// Keeps every entry; tests read them back.
class CaptureLogSink : public LogSink {
public:
    void Write(const LogEntry& e) override { entries.push_back(e); }
    std::vector<LogEntry> entries;
    bool Contains(const std::string& fragment) const;
    int Count(LogType t) const;
    void Clear() { entries.clear(); }
};

struct DebugLine {
    Vector3 from, to;
    Color color;
    float until;  ///< game time after which it is dropped
};

struct Debug {
    static void Log(const std::string& msg, const Object* context = nullptr);
    static void LogWarning(const std::string& msg, const Object* context = nullptr);
    static void LogError(const std::string& msg, const Object* context = nullptr);
    static void Write(LogType type, const std::string& msg, const Object* context = nullptr);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    /// Removes every sink, the console one included.
    static void ClearSinks();
    /// Entries below this level are dropped (default Log: everything).
    static void SetMinimumLevel(LogType t);
    static LogType MinimumLevel();

    static void DrawLine(Vector3 from, Vector3 to, Color color = Color::white(), float duration = 0);
    static void DrawRay(Vector3 from, Vector3 dir, Color color = Color::white(), float duration = 0);
    /// Lines still alive this frame (the overlay draws them, then calls PruneLines).
    static const std::vector<DebugLine>& Lines();
    static void PruneLines(float now);
};

}  // namespace hs
