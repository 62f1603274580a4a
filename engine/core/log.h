// Logging. Log::Info / Log::Warning / Log::Error fan out to the installed sinks. The console sink
// turns <color=#RRGGBB> rich-text tags into terminal colours; CaptureLogSink keeps lines for
// tests. DebugLines::Add records world-space lines for the debug overlay. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace hs {

class Object;

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel type;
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
    int Count(LogLevel t) const;
    void Clear() { entries.clear(); }
};

struct DebugLine {
    Vector3 from, to;
    Color color;
    double until;  ///< game time after which it is dropped
};

struct Log {
    static void Info(const std::string& msg, const Object* context = nullptr);
    static void Warning(const std::string& msg, const Object* context = nullptr);
    static void Error(const std::string& msg, const Object* context = nullptr);
    static void Write(LogLevel type, const std::string& msg, const Object* context = nullptr);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    /// Removes every sink, the console one included.
    static void ClearSinks();
    /// Entries below this level are dropped (default Info: everything).
    static void SetMinimumLevel(LogLevel t);
    static LogLevel MinimumLevel();
};

/// World-space lines for the debug overlay, each kept for `duration` seconds of game time
/// (0: this frame only).
struct DebugLines {
    static void Add(Vector3 from, Vector3 to, Color color = Color::white(), float duration = 0);
    static void AddRay(Vector3 from, Vector3 dir, Color color = Color::white(), float duration = 0);
    /// Lines still alive this frame (the overlay draws them, then calls Prune).
    static const std::vector<DebugLine>& All();
    static void Prune(double now);
};

}  // namespace hs
