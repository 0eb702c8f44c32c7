#pragma once
// Whole-file reads and crash-safe whole-file writes, shared by every store that keeps
// player data on disk (preferences, saved games).
//
// A write never leaves a half-written target: the bytes go to a temporary file next to
// the target (same directory, so the rename stays on one file system), which is flushed
// and synced, then renamed over the target, and the directory is synced so the rename
// itself survives a power loss. A reader therefore sees either the old content or the
// new content, never a mix.
#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Replaces `file` with `bytes`. Creates the parent directories when they are missing.
// The new file keeps the permission bits of the file it replaces; a new file gets the
// usual 0666 minus the process umask.
// On failure the temporary file is removed, the old file is left as it was, and the
// function returns false with a one-line reason in *error (when error is not null).
// If the data is in place but the directory could not be synced, the write counts as
// done (true) and a warning is logged: the content is correct, only its durability
// across a power loss is unconfirmed.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error);

// As WriteFileAtomically, but leaves `file` as it is when it already holds exactly `bytes`: a store
// that did not change since it was read or last written costs one read instead of a new file and
// two syncs.
bool WriteFileIfChanged(const std::filesystem::path& file, std::string_view bytes, std::string* error);

// Why ReadWholeFile returned nothing. A store that finds a file it cannot read (not its
// content, the file itself) keeps it rather than replacing it with fresh data.
enum class ReadFailure {
    None,
    Missing,     // no such file
    NotAFile,    // a directory, a pipe, a device
    CannotRead,  // permission denied, an I/O error
    TooLarge,    // larger than the limit given
};

// Reads a regular file in full. Returns nothing, with a one-line reason in *error and the
// kind of failure in *failure (each when not null), when the file is missing, is not a
// regular file (a directory, a pipe), cannot be read, or is larger than maxBytes.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string* error,
                                         std::size_t maxBytes = std::numeric_limits<std::size_t>::max(),
                                         ReadFailure* failure = nullptr);

}  // namespace engine
