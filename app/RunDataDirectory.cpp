#include "app/RunDataDirectory.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "framework/save/SaveSystem.h"

namespace puffrun {

std::vector<std::string> RunDataDirectory::StartingDataFiles() {
    return {TolvarGames::Save::SaveSystem::SaveFileNameWithExtention(), std::string(engine::Preferences::kFileName)};
}

bool RunDataDirectory::Prepare(const Options& options, const Recording* replay, std::string* error) {
    playerPath_ = engine::ResolveDataDirectory(options.dataDir, "PuffRun");
    const bool tryingALevel = options.level && !options.dataDir;
    if (!replay && !tryingALevel) {
        path_ = playerPath_;
        return true;
    }
    if (!scratch_.Create(replay ? "puffrun-replay" : "puffrun-level", error)) return false;
    path_ = scratch_.Path();
    if (replay) {
        for (const auto& [name, bytes] : replay->startingData)
            if (!engine::WriteFileAtomically(path_ / name, bytes, error)) return false;
        return true;
    }
    // The player's saved data as it is now; a file that is missing or cannot be read is left out,
    // as the game starts without it then too.
    for (const std::string& name : StartingDataFiles())
        if (auto bytes = engine::ReadWholeFile(playerPath_ / name, nullptr, Recording::kMaxDataFileBytes))
            if (!engine::WriteFileAtomically(path_ / name, *bytes, error)) return false;
    engine::Log::Info("Playing the level on a copy of the saved data in " + playerPath_.string() +
                      " (the progress is not kept; --data-dir keeps it)");
    return true;
}

}  // namespace puffrun
