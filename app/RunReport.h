#pragma once
// The JSON summary a run writes at exit (--report). Tools read these keys; keep them stable.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/host/HeadlessHost.h"

namespace puffrun {

class LevelResults;
class PlayerRunRecorder;

// `player` (may be null) adds the player section; there is none without a player. `levels` (may
// be null) adds the level results, in order.
nlohmann::json BuildRunReport(engine::Engine& engine, const engine::RunStats& stats,
                              const PlayerRunRecorder* player = nullptr, const LevelResults* levels = nullptr);
// The report replaces a regular file or makes a new one in a folder that is there
// (CanWriteOutputFile); it never creates folders, nor takes the place of a device, a pipe, a link
// or a folder the path names.
// False, with the reason in `error`, when the file cannot be written.
bool WriteRunReport(const std::string& file, const nlohmann::json& report, std::string* error);

}  // namespace puffrun
