#pragma once
// A folder of its own under the system's temporary folder, for files a test writes (content, saved
// data), made empty when the object is and removed with it.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace testsupport {

class ScratchFolder {
public:
    // The folder "<prefix>-<process id>-<count>", unique within the test run.
    explicit ScratchFolder(const std::string& prefix)
        : path_(std::filesystem::temp_directory_path() /
                (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(next_++))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Writes `text` to `path` under the folder, making the folders on the way.
    void Write(const std::string& path, const std::string& text) const {
        std::filesystem::create_directories((path_ / path).parent_path());
        std::ofstream(path_ / path) << text;
    }

private:
    std::filesystem::path path_;
    static inline int next_ = 0;
};

}  // namespace testsupport
