#include "app/Game.h"

#include <csignal>
#include <cstdio>

#include "app/AutoplayPlayer.h"
#include "app/GameTypes.h"
#include "app/LevelLoading.h"
#include "app/PlayerRunRecorder.h"
#include "app/RunReport.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentError.h"
#include "engine/content/Template.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#ifndef __EMSCRIPTEN__
#include "engine/host/DesktopHost.h"
#endif
#include "engine/host/HeadlessHost.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiTypes.h"
#include "gameplay/road/PlayerRoadFollower.h"

namespace puffrun {

namespace {
volatile bool stopRequested = false;
void RequestStop(int) {
    stopRequested = true;
}

// The level to play: the one asked for, else the demo level in the window (when the content has
// it) unless a scene was asked for; empty for none. False, with the reason on stderr, for a
// --level that names no file.
bool ChooseLevel(const Options& options, bool window, const std::filesystem::path& contentRoot,
                 std::optional<std::string>& level) {
    std::string error;
    if (options.level) {
        level = ResolveLevelPath(*options.level, contentRoot, &error);
        if (!level) std::fprintf(stderr, "puffrun: %s\n", error.c_str());
        return level.has_value();
    }
    if (window && !options.scene) level = ResolveLevelPath(kDemoLevel, contentRoot, &error);
    return true;
}
}  // namespace

int RunGame(const Options& options) {
    engine::Log::SetFilter(options.logLevel);
    RegisterGameTypes();

    engine::EngineConfig config;
    if (options.contentDir) config.contentRoot = *options.contentDir;
    config.dataDirectory = engine::ResolveDataDirectory(options.dataDir, "PuffRun");
    config.isEditor = options.dev;
    std::string error;
    if (!engine::EnsureDirectory(config.dataDirectory, &error)) {
        std::fprintf(stderr, "puffrun: cannot use the data directory: %s\n", error.c_str());
        return 2;
    }

    std::optional<std::string> level;
    if (!ChooseLevel(options, !options.headless, config.contentRoot, level)) return 2;

    engine::Engine engine(config);
#ifdef __EMSCRIPTEN__
    // Compiled to WebAssembly this runs under node without a window; the browser's page has its own
    // entry point.
    if (!options.headless) {
        std::fprintf(stderr, "puffrun: this build has no window (use --headless)\n");
        return 2;
    }
#else
    // The window goes first, so that the scene's canvases lay out for its real size.
    std::unique_ptr<engine::DesktopHost> desktop;
    if (!options.headless) {
        desktop = std::make_unique<engine::DesktopHost>(engine);
        engine::DesktopOptions window;
        window.width = options.width;
        window.height = options.height;
        if (!desktop->Open(window, &error)) {
            std::fprintf(stderr, "puffrun: cannot open the window: %s (try --headless)\n", error.c_str());
            return 2;
        }
    }
#endif
    if (options.notch)
        engine.Service<engine::SafeArea>().SimulateNotch(static_cast<float>(*options.notch), 0);

    try {
        engine.LoadProjectSettings();
        std::string scene;
        if (options.scene) {
            scene = *options.scene;
        } else {
            const auto& scenes = engine.Scenes().BuildList();
            if (scenes.empty())
                throw engine::ContentError("project.json", "/scenes", "the build list names no scene");
            scene = scenes.front();
        }
        // The level is read first, so that a bad one stops the run before anything starts up.
        std::shared_ptr<engine::Template> levelTemplate;
        if (level) levelTemplate = LoadLevel(engine, *level);
        engine.Scenes().LoadScene(scene);
        if (levelTemplate) OpenLevel(engine, *levelTemplate);
    } catch (const engine::ContentError& contentError) {
        std::fprintf(stderr, "puffrun: bad content: %s\n", contentError.what());
        return 2;
    }

    // Both join the frame from here on; they go before the engine does.
    std::unique_ptr<PlayerRunRecorder> recorder;
    if (engine.FindFirstObjectOfType<TolvarGames::GamePlay::Road::PlayerRoadFollower>())
        recorder = std::make_unique<PlayerRunRecorder>(engine);
    std::unique_ptr<AutoplayPlayer> autoplay;
    if (options.autoplay) {
        if (!recorder) engine::Log::Warning("--autoplay: there is no player to steer in this run");
        autoplay = std::make_unique<AutoplayPlayer>(engine);
    }

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    engine::RunLimits limits;
    if (options.frames) limits.frames = static_cast<uint64_t>(*options.frames);
    limits.seconds = options.seconds;
    engine::RunStats stats;
    std::unique_ptr<engine::HeadlessHost> headless;
#ifndef __EMSCRIPTEN__
    if (desktop) {
        stats = desktop->Run(limits, &stopRequested);
    } else
#endif
    {
        headless = std::make_unique<engine::HeadlessHost>(engine);
        stats = headless->Run(limits, &stopRequested);
    }

    // The report is taken before shut-down, while the game's state is still there to read.
    nlohmann::json report = BuildRunReport(engine, stats, recorder.get());
    int code = 0;
#ifndef __EMSCRIPTEN__
    if (desktop && options.screenshot && !desktop->SaveScreenshot(*options.screenshot, &error)) {
        std::fprintf(stderr, "puffrun: cannot save the screenshot: %s\n", error.c_str());
        code = 2;
    }
    if (desktop)
        desktop->End();
    else
#endif
        headless->End();
    if (options.report && !WriteRunReport(*options.report, report, &error)) {
        std::fprintf(stderr, "puffrun: cannot write the report: %s\n", error.c_str());
        return 2;
    }
    return code;
}

}  // namespace puffrun
