// Scratch folders of runs that were killed are removed when a new one is made; a live run's folder,
// and anything that is not a scratch folder, stays.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/ScratchDirectory.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using puffrun::ScratchDirectory;

// The id of a process that has ended.
pid_t EndedProcess() {
    // Forks a child that ends at once and returns its id, which names no running process unless
    // the system hands the number out again.
    const pid_t child = fork();
    // _exit skips the exit handlers and stdio buffers the child inherited from the test process.
    if (child == 0) _exit(0);
    // Until it is waited for, the ended child stays a zombie and its id still counts as taken.
    waitpid(child, nullptr, 0);
    return child;
}

TEST(ScratchDirectoryTest, SweepsTheFoldersOfEndedRunsOnly) {
    const fs::path parent = fs::temp_directory_path() / ("scratch-sweep-" + std::to_string(getpid()));
    // An earlier run with the same process id may have left its folder here.
    fs::remove_all(parent);
    fs::create_directories(parent);
    const std::string gone = std::to_string(EndedProcess());
    const std::string alive = std::to_string(getpid());
    auto folder = [&](const std::string& name, bool withLock) {
        fs::create_directories(parent / name);
        std::ofstream(parent / name / "Save.dat") << "saved";
        if (withLock) std::ofstream(parent / name / ScratchDirectory::kLockFileName);
        return parent / name;
    };
    const fs::path ended = folder("puffrun-test-" + alive + "-ended", true);  // lock free: its run is gone
    const fs::path endedEarly = folder("puffrun-test-" + gone + "-early", false);
    // The reverse of the first folder: a dead id in the name but a held lock, so the lock has to
    // outweigh the id.
    const fs::path live = folder("puffrun-test-" + gone + "-live", true);
    // flock belongs to this open of the file, so another open conflicts with it even within the
    // same process.
    const int held = open((live / ScratchDirectory::kLockFileName).c_str(), O_RDWR);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const fs::path starting = folder("puffrun-test-" + alive + "-starting", false);  // not locked yet
    const fs::path otherPrefix = folder("puffrun-other-" + gone + "-x", true);
    const fs::path notOurs = folder("puffrun-test-notapid", true);
    // Prefix and dead id both match, so being a link is what must spare it.
    fs::create_symlink(otherPrefix, parent / ("puffrun-test-" + gone + "-link"));

    EXPECT_EQ(ScratchDirectory::SweepStale(parent, "puffrun-test"), 2);
    EXPECT_FALSE(fs::exists(ended));
    EXPECT_FALSE(fs::exists(endedEarly));
    for (const fs::path& kept : {live, starting, otherPrefix, notOurs})
        EXPECT_TRUE(fs::exists(kept / "Save.dat")) << kept;
    EXPECT_TRUE(fs::is_symlink(parent / ("puffrun-test-" + gone + "-link")));
    // Held until the checks are done; closing it frees the lock.
    close(held);
    fs::remove_all(parent);
}

TEST(ScratchDirectoryTest, AFolderIsLockedWhileItLastsAndGoneAfter) {
    fs::path path;
    {
        ScratchDirectory scratch;
        std::string error;
        ASSERT_TRUE(scratch.Create("puffrun-scratch-test", &error)) << error;
        path = scratch.Path();
        // Sweeping from the very process that made the folder must still find it in use.
        EXPECT_EQ(ScratchDirectory::SweepStale(path.parent_path(), "puffrun-scratch-test"), 0);
        EXPECT_TRUE(fs::is_directory(path));
    }
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace apptest
