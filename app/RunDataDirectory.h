#pragma once
// Where a run keeps its saved data. A normal run uses the player's data directory (--data-dir, or
// the default one). A replay plays on a scratch folder filled with the data the recorded run started
// from. A run of one level (--level) without --data-dir tries the level on a scratch copy of the
// player's saved data, so that trying a level never changes the game's progress; naming --data-dir
// runs it on that directory, as asked.
#include <filesystem>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Recording.h"
#include "app/ScratchDirectory.h"

namespace puffrun {

class RunDataDirectory {
public:
    // The data files a run reads when it starts: the save file and the preferences (with the save's
    // backup). A recording carries them, and a scratch copy holds them.
    static std::vector<std::string> StartingDataFiles();

    // Picks (and for a scratch folder, makes and fills) the run's data directory; `replay` is the
    // recording played, or null. False with the reason in *error.
    bool Prepare(const Options& options, const Recording* replay, std::string* error);

    // The folder the run reads and writes its saved data in.
    const std::filesystem::path& Path() const { return path_; }
    // The player's own data directory, which a scratch run leaves alone.
    const std::filesystem::path& PlayerPath() const { return playerPath_; }
    bool IsScratch() const { return !scratch_.Path().empty(); }

private:
    ScratchDirectory scratch_;
    std::filesystem::path path_;
    std::filesystem::path playerPath_;
};

}  // namespace puffrun
