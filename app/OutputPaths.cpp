/*
 * Checks the files a run is going to write. Each given path first goes through FileProblem, which
 * looks at the path and what stands there now; then its resolved form is compared with the data
 * directories and with the outputs accepted before it. The first problem stops the check and
 * becomes the one-line error. CanWriteOutputFile repeats only the FileProblem part.
 */
#include "app/OutputPaths.h"

#include <optional>
#include <system_error>

namespace puffrun {

namespace fs = std::filesystem;

namespace {

// `file` refers to the optional inside the caller's Options, so an Output must not outlive them.
struct Output {
    const char* option;
    const char* what;  // for the message: "cannot write the <what>"
    const std::optional<std::string>& file;
};

std::string DescribeNonFile(const fs::file_status& status) {
    switch (status.type()) {
        case fs::file_type::directory:
            return "a folder";
        case fs::file_type::symlink:
            return "a symbolic link";
        case fs::file_type::fifo:
            return "a named pipe";
        case fs::file_type::block:
        case fs::file_type::character:
            return "a device";
        case fs::file_type::socket:
            return "a socket";
        default:
            return "something else";
    }
}

// The path with its folder's links and dots resolved, so that two spellings of one place compare equal.
fs::path Resolved(const fs::path& path) {
    // The file need not exist yet: the part of the path that exists is resolved and the rest is
    // tidied as text. If that fails the result is empty, and the path is only normalised by its
    // spelling.
    std::error_code ignored;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, ignored), ignored);
    return resolved.empty() ? path.lexically_normal() : resolved;
}

bool IsInside(const fs::path& file, const fs::path& folder) {
    auto fileParts = file.begin();
    // Compared part by part rather than as text, so /data/run2/a.json is not inside /data/run,
    // though the text begins the same. A path equal to the folder counts as inside. Both paths
    // should come from Resolved, or links and dots would hide a match.
    for (const fs::path& part : folder) {
        if (part.empty()) continue;  // a trailing separator
        if (fileParts == file.end() || *fileParts != part) return false;
        ++fileParts;
    }
    return true;
}

// Why `file` cannot be written as a file of its own, or nothing when it can.
std::optional<std::string> FileProblem(const std::string& file) {
    if (file.empty()) return "needs a file name";
    const fs::path path(file);
    // A bare name such as report.json has no parent path; it is looked for in the current folder.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code failed;
    if (!fs::is_directory(folder, failed)) return "'" + file + "': there is no folder " + folder.string();
    // The status is that of the path itself, not of what a link points to, so a link is refused
    // even when its target is a regular file or is missing. A path with nothing there passes, as
    // the run will create it.
    const fs::file_status status = fs::symlink_status(path, failed);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return "'" + file + "' names " + DescribeNonFile(status) + ", not a regular file";
    if (!path.has_filename()) return "'" + file + "' names a folder, not a regular file";
    return std::nullopt;
}

// The reason `file` may not be written, or nothing when it may.
std::optional<std::string> OutputFileProblem(const std::string& file,
                                             const std::vector<fs::path>& dataDirectories) {
    if (std::optional<std::string> problem = FileProblem(file)) return problem;
    const fs::path path(file);
    const fs::path resolved = Resolved(path);
    for (const fs::path& data : dataDirectories)
        if (IsInside(resolved, Resolved(data)))
            return "'" + file + "' is inside the data directory " + data.string() + ", which holds the saved game";
    return std::nullopt;
}

}  // namespace

bool CheckOutputPaths(const Options& options, const std::vector<fs::path>& dataDirectories, std::string* error) {
    const Output outputs[] = {{"--report", "report", options.report},
                              {"--record", "recording", options.record},
                              {"--audio-capture", "sound capture", options.audioCapture},
                              {"--screenshot", "screenshot", options.screenshot}};
    // Resolved path and option name of each output accepted so far; comparing each new one with
    // these covers every pair once.
    std::vector<std::pair<fs::path, const char*>> taken;
    for (const Output& output : outputs) {
        if (!output.file) continue;
        if (auto problem = OutputFileProblem(*output.file, dataDirectories)) {
            *error = std::string("cannot write the ") + output.what + ": " + output.option + " " + *problem;
            return false;
        }
        // Resolved first, so that out/a.json and out/../out/a.json are seen as one file.
        const fs::path resolved = Resolved(*output.file);
        for (const auto& [other, option] : taken)
            if (other == resolved) {
                *error = std::string("cannot write the ") + output.what + ": " + output.option + " '" + *output.file +
                         "' is the file " + option + " writes too";
                return false;
            }
        taken.emplace_back(resolved, output.option);
    }
    return true;
}

bool CanWriteOutputFile(const std::string& file, std::string* error) {
    const std::optional<std::string> problem = FileProblem(file);
    // *error is touched only on failure.
    if (problem) *error = *problem;
    return !problem;
}

}  // namespace puffrun
