/*
 * Works out where run-time data is kept and makes that directory. ResolveDataDirectory tries the
 * option, then the environment, then the working directory, and creates nothing on disk, so its
 * result may not exist until it has gone through EnsureDirectory. Filesystem failures come back
 * through error codes: as the relative path in the first function, as false with a reason in the
 * second.
 */
#include "engine/core/DataDirectory.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Format.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// The variable's value when it is set to an absolute path.
std::optional<fs::path> AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // An empty value counts as unset, so the caller moves on to its next candidate.
    if (value == nullptr || *value == '\0') return std::nullopt;
    fs::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}
}  // namespace

fs::path ResolveDataDirectory(const std::optional<std::string>& option, std::string_view productName) {
    const fs::path product{std::string(productName)};
    if (option && !option->empty()) return fs::path(*option);
    if (auto dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME")) return *dataHome / product;
    if (auto home = AbsoluteFromEnvironment("HOME")) return *home / ".local" / "share" / product;
    std::error_code ec;
    fs::path current = fs::current_path(ec);
    // A vanished working directory leaves only the relative form.
    if (ec) return product;
    return current / product;
}

bool EnsureDirectory(const fs::path& directory, std::string* error) {
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return false;
    };
    if (directory.empty()) return fail("cannot create a directory with an empty path");
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) return fail(Format("cannot create directory '{0}': {1}", directory.string(), ec.message()));
    // No error from the creation is not taken as proof; the path itself is tested before true is
    // returned.
    if (!fs::is_directory(directory, ec))
        return fail(Format("cannot create directory '{0}': the path exists and is not a directory",
                           directory.string()));
    return true;
}

}  // namespace engine
