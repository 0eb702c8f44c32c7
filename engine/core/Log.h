#pragma once
// The platform log: three levels, a filter, and any number of sinks.
// The log is process-wide; ResetToDefault() puts it back as a fresh process has it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, None = 3 };

const char* LogLevelName(LogLevel level);
// Parses "info", "warning", "error" or "none" (any case); false when the text is none of them.
bool ParseLogLevel(std::string_view text, LogLevel& level);

struct LogEntry {
    LogLevel level;
    std::string message;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// Writes "[warning] message" lines to stderr.
class StderrLogSink final : public LogSink {
public:
    void Write(const LogEntry& entry) override;
};

// Keeps every entry in memory, so tests can assert on the exact messages.
class CapturingLogSink final : public LogSink {
public:
    void Write(const LogEntry& entry) override { entries.push_back(entry); }
    std::vector<std::string> Messages(LogLevel level) const;
    bool Contains(std::string_view message) const;
    bool Contains(LogLevel level, std::string_view message) const;
    size_t Count(LogLevel level) const;
    void Clear() { entries.clear(); }

    std::vector<LogEntry> entries;
};

class Log {
public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Entries below the filter level are dropped before they reach any sink.
    static void SetFilter(LogLevel level);
    static LogLevel Filter();

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // One stderr sink, filter at Info.
    static void ResetToDefault();
    // Leaves the log without any sink (tests that capture and want a quiet console).
    static void RemoveAllSinks();
};

}  // namespace engine
