/*
 * Lists the regular files under a folder, sorts them by relative path and feeds names, sizes and
 * contents into one running 64-bit hash.
 */
#include "app/ContentHash.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/core/AtomicFile.h"

namespace puffrun {

namespace {
class Fnv1a {
public:
    void Add(std::string_view bytes) {
        for (unsigned char byte : bytes) {
            hash_ ^= byte;
            hash_ *= 0x100000001b3ull;
        }
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};
}  // namespace

std::string HashContentFolder(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, fs::path>> files;
    // With an error code the iterator does not throw; an error ends the walk, and the files found
    // so far are hashed.
    std::error_code failed;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, failed), end;
         !failed && it != end; it.increment(failed)) {
        std::error_code statFailed;
        if (it->is_regular_file(statFailed))
            files.emplace_back(it->path().lexically_relative(root).generic_string(), it->path());
    }
    // Directory iteration has no fixed order, and the hash depends on the order of its input.
    std::sort(files.begin(), files.end());
    Fnv1a hash;
    for (const auto& [name, path] : files) {
        hash.Add(name);
        // The zero byte ends the name, and the size goes in ahead of the content. Without them,
        // file "a" holding "bc" and file "ab" holding "c" would feed the same bytes.
        hash.Add(std::string_view("\0", 1));
        // A file that cannot be read counts by its name alone.
        if (std::optional<std::string> bytes = engine::ReadWholeFile(path, nullptr)) {
            hash.Add(std::to_string(bytes->size()));
            hash.Add(std::string_view("\0", 1));
            hash.Add(*bytes);
        }
    }
    // Sixteen digits and the terminating zero; the format pads small values with leading zeros.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash.Value()));
    return text;
}

}  // namespace puffrun
