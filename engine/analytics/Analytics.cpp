/*
 * Keeps two records of each event: a structured list that stays for the object's lifetime, and
 * JSON lines that leave memory once Flush has written them. Pause and quit listeners call Flush.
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

Analytics::~Analytics() {
    // Both listeners capture this, so they must not outlive the object.
    engine_.RemoveListener(pauseListener_);
    engine_.RemoveListener(quitListener_);
}

std::filesystem::path Analytics::FilePath() const {
    return engine_.GetApplication().PersistentDataPath() / "analytics.jsonl";
}

void Analytics::Record(const char* event, int level) {
    using namespace std::chrono;
    double now = duration<double>(system_clock::now().time_since_epoch()).count();
    events_.push_back({now, event, level});
    buffered_.push_back(nlohmann::json{{"time", now}, {"event", event}, {"level", level}}.dump());
}

bool Analytics::Flush() {
    if (buffered_.empty()) return true;
    const auto path = FilePath();
    std::error_code ignored;
    // The error is ignored because a missing directory also makes the open fail, which the stream
    // check below reports.
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    for (const auto& line : buffered_) out << line << '\n';
    // Write errors can stay hidden in the stream's buffer until it is flushed, so the check comes
    // after.
    out.flush();
    if (!out) {
        Log::Warning("Analytics: could not write " + path.string() + "; keeping " +
                     std::to_string(buffered_.size()) + " events for later");
        return false;
    }
    buffered_.clear();
    return true;
}

}  // namespace engine
