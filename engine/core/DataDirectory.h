#pragma once
// Where the application keeps what it writes at run time (preferences, saved games).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Picks the persistent data directory, first match wins:
//   1. `option` (the --data-dir value) when given and not empty, used as written;
//   2. $XDG_DATA_HOME/<productName> when XDG_DATA_HOME is set to an absolute path
//      (a relative value is ignored, as the XDG base directory rules require);
//   3. $HOME/.local/share/<productName> when HOME is set to an absolute path;
//   4. <current directory>/<productName>, made absolute so that a later change of the
//      working directory does not move the data.
// Only resolves the path; EnsureDirectory creates it.
std::filesystem::path ResolveDataDirectory(const std::optional<std::string>& option,
                                           std::string_view productName);

// Creates `directory` and any missing parents. True when it exists as a directory
// afterwards; false with a one-line reason in *error (when not null) otherwise, for
// example when the path or one of its parents is a regular file.
bool EnsureDirectory(const std::filesystem::path& directory, std::string* error);

}  // namespace engine
