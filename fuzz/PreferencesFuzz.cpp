// The preferences store loading any file: it starts with what it can keep, and a store loaded from
// anything saves and loads again.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        // Every input is saved, and a save syncs to disk: in memory (tmpfs) that costs nothing.
        std::error_code failed;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", failed)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        auto path = base / ("puffrun-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Folder(), ignored);
        });
        return path;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetFilter(engine::LogLevel::None);  // every broken file warns
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = Folder() / engine::Preferences::kFileName;
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    {
        engine::Preferences loaded(file);
        (void)loaded.GetInt("sound");
        (void)loaded.GetFloat("musicVolume");
        (void)loaded.GetString("PuffRun_BACKUP");
        loaded.SetInt("fuzz.written", 7);
        if (!loaded.Save()) std::abort();
    }
    engine::Preferences reloaded(file);
    if (reloaded.GetInt("fuzz.written") != 7 || reloaded.HasUnsavedChanges()) std::abort();
    return 0;
}
