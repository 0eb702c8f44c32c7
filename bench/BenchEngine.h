#pragma once
// The engine configuration every benchmark starts from: process-wide state as a fresh process has
// it, a scratch data directory, and a log that stays out of the timings (warnings only, or silent).
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace bench {

inline engine::EngineConfig BenchConfig(bool showWarnings = false) {
    engine::ProcessState::ResetAll();
    if (showWarnings)
        engine::Log::SetFilter(engine::LogLevel::Warning);
    else
        engine::Log::RemoveAllSinks();
    engine::EngineConfig config;
    config.dataDirectory = std::filesystem::temp_directory_path() / "puffrun-bench-data";
    return config;
}

}  // namespace bench
