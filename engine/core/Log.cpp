/*
 * Drops messages below the filter level and hands the rest to the registered sinks in the order
 * they were added. The static Log methods share one process-wide state, which starts with a stderr
 * sink and the Info filter.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace engine {

namespace {
struct LogState {
    LogLevel filter = LogLevel::Info;
    std::vector<std::shared_ptr<LogSink>> sinks{std::make_shared<StderrLogSink>()};
};
// Built on the first call, so code that logs during static initialization still finds a ready
// state.
LogState& TheLog() {
    static LogState state;
    return state;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::None:
            return "none";
    }
    // Reached only by a value cast from outside the enumerators.
    return "?";
}

bool ParseLogLevel(std::string_view text, LogLevel& level) {
    std::string lower(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative char values
    // other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (LogLevel candidate : {LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::None}) {
        if (lower == LogLevelName(candidate)) {
            level = candidate;
            return true;
        }
    }
    // The caller's level is left untouched on failure.
    return false;
}

void StderrLogSink::Write(const LogEntry& entry) {
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(entry.level), entry.message.c_str());
}

std::vector<std::string> CapturingLogSink::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& entry : entries)
        if (entry.level == level) out.push_back(entry.message);
    return out;
}

// Compares whole messages, not substrings.
bool CapturingLogSink::Contains(std::string_view message) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LogEntry& e) { return e.message == message; });
}

bool CapturingLogSink::Contains(LogLevel level, std::string_view message) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LogEntry& e) { return e.level == level && e.message == message; });
}

size_t CapturingLogSink::Count(LogLevel level) const {
    return static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) { return e.level == level; }));
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& state = TheLog();
    // Levels compare by number: a Warning filter (1) drops Info (0) and passes Error (2). A None
    // filter drops everything; a None message would pass the comparison, hence the second test.
    if (level < state.filter || level == LogLevel::None) return;
    LogEntry entry{level, std::string(message)};
    // Copy the list: a sink may remove itself while writing.
    auto sinks = state.sinks;
    // The copied pointers keep a sink alive if it is removed meanwhile, and it may still get this
    // entry; one added meanwhile starts with the next message.
    for (auto& sink : sinks) sink->Write(entry);
}

void Log::SetFilter(LogLevel level) {
    TheLog().filter = level;
}
LogLevel Log::Filter() {
    return TheLog().filter;
}

// Duplicates are kept, so a sink added twice receives each entry twice.
void Log::AddSink(std::shared_ptr<LogSink> sink) {
    TheLog().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& sinks = TheLog().sinks;
    // Erases every registration of this pointer; an unknown sink changes nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::ResetToDefault() {
    auto& state = TheLog();
    state.filter = LogLevel::Info;
    state.sinks.clear();
    state.sinks.push_back(std::make_shared<StderrLogSink>());
}

// The filter keeps its level.
void Log::RemoveAllSinks() {
    TheLog().sinks.clear();
}

}  // namespace engine
