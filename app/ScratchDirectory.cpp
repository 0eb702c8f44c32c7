/*
 * Makes a uniquely named temporary folder with mkdtemp and deletes it in the destructor, which
 * does nothing when Create never succeeded.
 */
#include "app/ScratchDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace puffrun {

ScratchDirectory::~ScratchDirectory() {
    if (path_.empty()) return;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

bool ScratchDirectory::Create(const std::string& prefix, std::string* error) {
    std::error_code failed;
    std::filesystem::path folder = std::filesystem::temp_directory_path(failed);
    if (failed) folder = "/tmp";
    std::string pattern = (folder / (prefix + "-XXXXXX")).string();
    // mkdtemp overwrites the six X in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        if (error) *error = "cannot make a folder in " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    path_ = name.data();
    return true;
}

}  // namespace puffrun
