/*
 * Keeps recent level events in memory and writes them to a file in batches. Each recorded event
 * goes into two bounded queues, one for readers and one of JSON lines awaiting a flush. A flush
 * makes room in the file, appends the whole batch and empties the line queue only on success.
 */
#include "engine/analytics/Analytics.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Analytics::Analytics(Engine& engine) : engine_(engine) {
    pauseListener_ = engine_.AddPauseListener([this](bool paused) {
        if (paused) Flush();
    });
    quitListener_ = engine_.AddQuitListener([this] { Flush(); });
}

// Both listeners capture this object, so they must not outlive it.
Analytics::~Analytics() {
    engine_.RemoveListener(pauseListener_);
    engine_.RemoveListener(quitListener_);
}

std::filesystem::path Analytics::FilePath() const {
    return engine_.GetApplication().PersistentDataPath() / "analytics.jsonl";
}

std::filesystem::path Analytics::RotatedFilePath() const {
    return engine_.GetApplication().PersistentDataPath() / "analytics.1.jsonl";
}

void Analytics::Record(const char* event, int level) {
    using namespace std::chrono;
    double now = duration<double>(system_clock::now().time_since_epoch()).count();
    events_.push_back({now, event, level});
    if (events_.size() > kKeptEvents) {
        events_.pop_front();
        ++droppedEvents_;
    }
    buffered_.push_back(nlohmann::json{{"time", now}, {"event", event}, {"level", level}}.dump());
    if (buffered_.size() > kMostBufferedLines) {
        buffered_.pop_front();
        // The count is never reset, so this warning appears once per object.
        if (droppedLines_++ == 0)
            Log::Warning("Analytics: the file cannot be written; dropping the oldest waiting lines");
    }
    // Counts calls since the last attempt, not waiting lines, so after a failure the next
    // automatic try comes 200 calls later rather than on every call.
    if (++sinceFlush_ >= kFlushLines) Flush();
}

void Analytics::RotateFor(const std::filesystem::path& path, uintmax_t bytes) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    // A missing file reports an error and needs no rotation. With 1,048,000 bytes present, 600
    // more exceed 1,048,576 and rotate the file; 576 more fit exactly.
    if (error || size == 0 || size + bytes <= kMostFileBytes) return;
    std::filesystem::rename(path, RotatedFilePath(), error);
    if (error) Log::Warning("Analytics: could not rename " + path.string() + " to make room: " + error.message());
}

bool Analytics::Flush() {
    sinceFlush_ = 0;
    if (buffered_.empty()) return true;
    const auto path = FilePath();
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::string lines;
    for (const auto& line : buffered_) lines.append(line).push_back('\n');
    RotateFor(path, lines.size());
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << lines;
    // Pushes the stream's buffer out now, so that a failed write shows in the check below before
    // the lines are discarded.
    out.flush();
    if (!out) {
        // Once per run of failures: the lines wait for the next flush either way.
        if (!writeFailing_)
            Log::Warning("Analytics: could not write " + path.string() + "; keeping " +
                         std::to_string(buffered_.size()) + " events for later");
        writeFailing_ = true;
        return false;
    }
    writeFailing_ = false;
    buffered_.clear();
    return true;
}

}  // namespace engine
