#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. A replay keeps its saved data there, so that watching a run changes nobody's progress,
// and so does a run of one level, so that trying a level leaves the player's progress alone.
//
// The folder is named <prefix>-<process id>-<random> and holds a lock file its run keeps locked.
// A run that was killed cannot remove its folder, so making one first removes the folders of the
// same prefix whose run is gone: their lock is free (or, for a folder made in the instant before
// its lock was, their process is gone). A live run's folder is never touched.
#include <filesystem>
#include <string>

namespace puffrun {

class ScratchDirectory {
public:
    static constexpr const char* kLockFileName = ".scratch.lock";

    ScratchDirectory() = default;
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // Removes what killed runs left, then makes the folder (named after `prefix`); false with the
    // reason in *error.
    bool Create(const std::string& prefix, std::string* error);
    const std::filesystem::path& Path() const { return path_; }

    // Removes the folders of `prefix` in `parent` whose run is gone; how many it removed.
    static int SweepStale(const std::filesystem::path& parent, const std::string& prefix);

private:
    std::filesystem::path path_;
    int lock_ = -1;
};

}  // namespace puffrun
