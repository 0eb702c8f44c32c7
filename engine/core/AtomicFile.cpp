#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <mutex>
#include <random>
#include <set>
#include <system_error>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int code) {
    return std::generic_category().message(code);
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Closes a descriptor on every path out of a function unless released first.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Closes now and reports the result: close() is where some file systems (NFS) report
    // a failed write, so the writer must look at it.
    int Close() {
        int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// A name no other writer picks: process id, a per-process counter and a random part
// (two processes may share a pid across containers mounting the same directory).
std::string TemporaryName(const fs::path& target) {
    static std::atomic<unsigned long> counter{0};
    static const unsigned long long salt = [] {
        std::random_device device;
        return (static_cast<unsigned long long>(device()) << 32) ^ device() ^
               static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    }();
    unsigned long long mix = salt + 0x9E3779B97F4A7C15ull * (counter.fetch_add(1) + 1);
    return Format(".{0}.{1}.{2}.tmp", target.filename().string(), static_cast<long>(::getpid()), mix);
}

// Temporaries this process is writing right now (another thread may be in the middle of a write).
class InFlight {
public:
    explicit InFlight(fs::path file) : file_(std::move(file)) {
        std::lock_guard<std::mutex> lock(Mutex());
        Names().insert(file_.string());
    }
    ~InFlight() {
        std::lock_guard<std::mutex> lock(Mutex());
        Names().erase(file_.string());
    }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
    static bool Contains(const fs::path& file) {
        std::lock_guard<std::mutex> lock(Mutex());
        return Names().count(file.string()) != 0;
    }

private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::set<std::string>& Names() {
        static std::set<std::string> names;
        return names;
    }
    fs::path file_;
};

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The writer's pid when `name` is one of our temporaries for `target` (".<target>.<pid>.<n>.tmp").
std::optional<long> TemporaryOwner(std::string_view name, const std::string& target) {
    const std::string prefix = "." + target + ".";
    constexpr std::string_view suffix = ".tmp";
    if (name.size() <= prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - suffix.size()) != suffix)
        return std::nullopt;
    std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const size_t dot = middle.find('.');
    if (dot == std::string_view::npos || !AllDigits(middle.substr(0, dot)) || !AllDigits(middle.substr(dot + 1)))
        return std::nullopt;
    long pid = 0;
    auto parsed = std::from_chars(middle.data(), middle.data() + dot, pid);
    if (parsed.ec != std::errc()) return std::nullopt;
    return pid;
}

// A write killed between creating its temporary and the rename leaves the temporary behind. Ours
// are removed when their writer is gone: a process that no longer exists, this process when no
// write of it uses the file, or any writer after kStaleAfter (a pid may be reused, or belong to
// another machine sharing the folder); no write takes that long.
void SweepStaleTemporaries(const fs::path& directory, const fs::path& target) {
    constexpr auto kStaleAfter = std::chrono::minutes(1);
    const std::string targetName = target.filename().string();
    const long self = static_cast<long>(::getpid());
    std::error_code ec;
    fs::directory_iterator entries(directory, ec);
    if (ec) return;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        const std::optional<long> owner = TemporaryOwner(name, targetName);
        if (!owner || !entry.is_regular_file(ec)) continue;
        bool stale;
        if (*owner == self)
            stale = !InFlight::Contains(entry.path());
        else
            stale = *owner <= 0 || *owner > std::numeric_limits<pid_t>::max() ||
                    (::kill(static_cast<pid_t>(*owner), 0) != 0 && errno == ESRCH);
        if (!stale) {
            const auto written = entry.last_write_time(ec);
            stale = !ec && fs::file_time_type::clock::now() - written > kStaleAfter;
        }
        if (stale && fs::remove(entry.path(), ec))
            Log::Info(Format("Removed '{0}', left behind by an interrupted write", entry.path().string()));
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const fs::path& file, std::string_view bytes, std::string* error) {
    const std::string shown = file.string();
    if (!file.has_filename()) {
        SetError(error, Format("cannot write '{0}': the path names no file", shown));
        return false;
    }
    const fs::path directory = file.has_parent_path() ? file.parent_path() : fs::path(".");

    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) {
        SetError(error, Format("cannot write '{0}': cannot create directory '{1}': {2}", shown,
                               directory.string(), ec.message()));
        return false;
    }

    SweepStaleTemporaries(directory, file);

    // Open with O_EXCL so a name clash (however unlikely) is detected rather than shared.
    fs::path temporary;
    std::optional<InFlight> inFlight;
    int raw = -1;
    for (int attempt = 0; attempt < 16 && raw < 0; ++attempt) {
        temporary = directory / TemporaryName(file);
        inFlight.emplace(temporary);
        raw = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw < 0 && errno != EEXIST) break;
    }
    FileDescriptor fd(raw);
    if (!fd.Valid()) {
        SetError(error, Format("cannot write '{0}': cannot create a temporary file in '{1}': {2}", shown,
                               directory.string(), ErrnoText(errno)));
        return false;
    }

    auto fail = [&](std::string_view step, int code) {
        if (fd.Valid()) fd.Close();
        ::unlink(temporary.c_str());
        SetError(error, Format("cannot write '{0}': {1} failed: {2}", shown, step, ErrnoText(code)));
        return false;
    };

    // Keep the permissions of the file being replaced (a player may have made it read-only
    // for others, or shared it with a group).
    struct stat previous {};
    if (::stat(file.c_str(), &previous) == 0 && S_ISREG(previous.st_mode))
        ::fchmod(fd.Get(), previous.st_mode & 07777);

    if (!WriteAll(fd.Get(), bytes)) return fail("writing the temporary file", errno);
    if (::fsync(fd.Get()) != 0) return fail("syncing the temporary file", errno);
    if (fd.Close() != 0) return fail("closing the temporary file", errno);
    if (::rename(temporary.c_str(), file.c_str()) != 0) return fail("replacing the file", errno);

    // The new content is in place; syncing the directory makes the rename durable.
    // Some file systems cannot sync a directory (EINVAL); that is not a failed write.
    FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int syncError = 0;
    if (!dir.Valid())
        syncError = errno;
    else if (::fsync(dir.Get()) != 0)
        syncError = errno;
    if (syncError != 0 && syncError != EINVAL && syncError != ENOTSUP)
        Log::Warning(Format("Wrote '{0}' but could not sync its directory '{1}': {2}", shown,
                            directory.string(), ErrnoText(syncError)));
#ifdef __EMSCRIPTEN__
    // In a browser page the files live in memory; the page stores them in the browser's own
    // storage when told (web/persist.js). Elsewhere (node) there is nothing to tell.
    EM_ASM({
        if (typeof Module.persistData === "function") Module.persistData();
    });
#endif
    return true;
}

std::optional<std::string> ReadWholeFile(const fs::path& file, std::string* error, std::size_t maxBytes,
                                         ReadFailure* failure) {
    const std::string shown = file.string();
    auto failed = [&](ReadFailure kind, std::string text) {
        SetError(error, std::move(text));
        if (failure) *failure = kind;
        return std::nullopt;
    };
    if (failure) *failure = ReadFailure::None;
    // O_NONBLOCK keeps a named pipe from blocking the open; it is rejected below.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.Valid()) {
        const int code = errno;
        return failed(code == ENOENT ? ReadFailure::Missing : ReadFailure::CannotRead,
                      Format("cannot open '{0}': {1}", shown, ErrnoText(code)));
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0)
        return failed(ReadFailure::CannotRead, Format("cannot read '{0}': {1}", shown, ErrnoText(errno)));
    if (!S_ISREG(info.st_mode))
        return failed(ReadFailure::NotAFile, Format("cannot read '{0}': not a regular file", shown));
    auto tooLarge = [&] {
        return failed(ReadFailure::TooLarge, Format("cannot read '{0}': larger than {1} bytes", shown, maxBytes));
    };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();

    std::string bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t count = ::read(fd.Get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            return failed(ReadFailure::CannotRead, Format("cannot read '{0}': {1}", shown, ErrnoText(errno)));
        }
        if (count == 0) break;
        // The file may grow while it is read; the limit holds for what is actually read.
        if (static_cast<size_t>(count) > maxBytes - bytes.size()) return tooLarge();
        bytes.append(buffer, static_cast<size_t>(count));
    }
    return bytes;
}

bool WriteFileIfChanged(const fs::path& file, std::string_view bytes, std::string* error) {
    // A longer file is not read: it cannot hold the same bytes.
    const std::optional<std::string> current = ReadWholeFile(file, nullptr, bytes.size());
    if (current && *current == bytes) return true;
    return WriteFileAtomically(file, bytes, error);
}

}  // namespace engine
