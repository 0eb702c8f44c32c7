// The content loader on any text, read as a file among the shipped content with every type of the
// game registered: it loads or stops with a ContentError, nothing else.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/GameTypes.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentJson.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

constexpr const char* kInputPath = "fuzz/Input.json";
engine::Engine* running = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetFilter(engine::LogLevel::None);
    puffrun::RegisterGameTypes();
    engine::EngineConfig config;
    config.contentRoot = PUFFRUN_CONTENT_DIR;
    // Nothing is written there; a fixed name keeps runs alike.
    config.dataDirectory = std::filesystem::temp_directory_path() / "puffrun-fuzz-content";
    running = new engine::Engine(config);  // lives as long as the process
    running->LoadProjectSettings();        // the layer names content may use
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ContentDatabase& content = running->Content();
    try {
        const std::string_view text(reinterpret_cast<const char*>(data), size);
        content.LoadAsset(kInputPath, engine::ParseContentJson(text, kInputPath));
    } catch (const engine::ContentError&) {
    }
    content.UnloadUnused();  // the next input must not find this one cached
    return 0;
}
