#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. A replay keeps its saved data there, so that watching a run changes nobody's progress.
#include <filesystem>
#include <string>

namespace puffrun {

class ScratchDirectory {
public:
    ScratchDirectory() = default;
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // Makes the folder (named after `prefix`); false with the reason in *error.
    bool Create(const std::string& prefix, std::string* error);
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace puffrun
