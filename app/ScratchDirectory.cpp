#include "app/ScratchDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace puffrun {

namespace fs = std::filesystem;

namespace {

#ifndef __EMSCRIPTEN__  // the browser has one run at a time and no other processes to sweep after
// The process id in a folder named <prefix>-<pid>-<random>, or 0 when the name is not one of ours.
pid_t OwnerOf(const std::string& name, const std::string& prefix) {
    const std::string start = prefix + "-";
    if (!name.starts_with(start)) return 0;
    const size_t digits = name.find_first_not_of("0123456789", start.size());
    if (digits == start.size() || digits == std::string::npos || name[digits] != '-') return 0;
    return static_cast<pid_t>(std::strtol(name.c_str() + start.size(), nullptr, 10));
}

// True when the run that made `folder` is gone. Its lock file, locked for as long as the run lasts,
// answers even across process id namespaces; the process id answers for a folder without one.
bool RunIsGone(const fs::path& folder, pid_t owner) {
    const int lock = ::open((folder / ScratchDirectory::kLockFileName).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (lock < 0) return errno == ENOENT && ::kill(owner, 0) != 0 && errno == ESRCH;
    const bool free = ::flock(lock, LOCK_EX | LOCK_NB) == 0;
    ::close(lock);
    return free;
}
#endif

}  // namespace

ScratchDirectory::~ScratchDirectory() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    if (lock_ >= 0) ::close(lock_);
}

int ScratchDirectory::SweepStale(const fs::path& parent, const std::string& prefix) {
#ifdef __EMSCRIPTEN__
    // One run at a time, with no processes to ask.
    (void)parent;
    (void)prefix;
    return 0;
#else
    int removed = 0;
    std::error_code failed;
    for (fs::directory_iterator entry(parent, failed), end; !failed && entry != end; entry.increment(failed)) {
        const pid_t owner = OwnerOf(entry->path().filename().string(), prefix);
        if (owner <= 0) continue;
        // Only real folders of this user: never through a link, never someone else's.
        struct stat info {};
        if (::lstat(entry->path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
            continue;
        if (!RunIsGone(entry->path(), owner)) continue;
        std::error_code ignored;
        if (fs::remove_all(entry->path(), ignored) > 0) ++removed;
    }
    return removed;
#endif
}

bool ScratchDirectory::Create(const std::string& prefix, std::string* error) {
    std::error_code failed;
    fs::path folder = fs::temp_directory_path(failed);
    if (failed) folder = "/tmp";
    SweepStale(folder, prefix);
    std::string pattern = (folder / (prefix + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        if (error) *error = "cannot make a folder in " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    path_ = name.data();
    lock_ = ::open((path_ / kLockFileName).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (lock_ < 0 || ::flock(lock_, LOCK_EX) != 0) {
        if (error) *error = "cannot lock " + path_.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace puffrun
