#pragma once
// The files a run writes besides its saved data: --report, --record, --audio-capture and
// --screenshot. They are all checked the same way, once, before the run starts, so that a path the
// run would fail to write, or should never write, ends it at once rather than after a long run
// (or, for the sound capture, which is written while the run goes, before it clobbers anything).
#include <filesystem>
#include <string>
#include <vector>

#include "app/Options.h"

namespace puffrun {

// Each output path must be a file name (not empty) in a folder that exists, naming a regular file or
// nothing (never a link, a pipe, a device or a folder), outside every one of `dataDirectories` (the
// saved data must not be overwritten or truncated before it is read), and no two outputs may name
// the same file. False, with one line naming the option and the reason in *error, otherwise.
bool CheckOutputPaths(const Options& options, const std::vector<std::filesystem::path>& dataDirectories,
                      std::string* error);

// The check of one output file as it is written (the run may have lasted hours since the check
// before it): a file name in a folder that exists, naming a regular file or nothing. False, with
// the reason in *error, otherwise.
bool CanWriteOutputFile(const std::string& file, std::string* error);

}  // namespace puffrun
