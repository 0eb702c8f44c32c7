#pragma once
// A fingerprint of a content folder, so that a recording can tell whether it is played on the
// content it was made with: 64-bit FNV-1a over every regular file's path (relative, with forward
// slashes) and bytes, in path order. It tells versions apart; it is no protection against tampering.
#include <filesystem>
#include <string>

namespace puffrun {

// Sixteen hex digits; a folder that cannot be listed hashes as what could be read of it.
std::string HashContentFolder(const std::filesystem::path& root);

}  // namespace puffrun
