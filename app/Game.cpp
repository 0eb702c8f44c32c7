#include "app/Game.h"

#include <csignal>
#include <cstdio>

#include "app/GameTypes.h"
#include "app/RunReport.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentError.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/Engine.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiTypes.h"

namespace puffrun {

namespace {
volatile bool stopRequested = false;
void RequestStop(int) {
    stopRequested = true;
}

// The window opens the demo scene until the game has a scene of its own to show.
constexpr const char* kWindowScene = "demo/Demo.json";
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

    engine::Engine engine(config);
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
    if (options.notch)
        engine.Service<engine::SafeArea>().SimulateNotch(static_cast<float>(*options.notch), 0);

    try {
        engine.LoadProjectSettings();
        std::string scene;
        if (options.scene) {
            scene = *options.scene;
        } else if (desktop && engine.Content().Exists(kWindowScene)) {
            scene = kWindowScene;
        } else {
            const auto& scenes = engine.Scenes().BuildList();
            if (scenes.empty())
                throw engine::ContentError("project.json", "/scenes", "the build list names no scene");
            scene = scenes.front();
        }
        engine.Scenes().LoadScene(scene);
    } catch (const engine::ContentError& contentError) {
        std::fprintf(stderr, "puffrun: bad content: %s\n", contentError.what());
        return 2;
    }

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    engine::RunLimits limits;
    if (options.frames) limits.frames = static_cast<uint64_t>(*options.frames);
    limits.seconds = options.seconds;
    engine::RunStats stats;
    std::unique_ptr<engine::HeadlessHost> headless;
    if (desktop) {
        stats = desktop->Run(limits, &stopRequested);
    } else {
        headless = std::make_unique<engine::HeadlessHost>(engine);
        stats = headless->Run(limits, &stopRequested);
    }

    // The report is taken before shut-down, while the game's state is still there to read.
    nlohmann::json report = BuildRunReport(engine, stats);
    int code = 0;
    if (desktop && options.screenshot && !desktop->SaveScreenshot(*options.screenshot, &error)) {
        std::fprintf(stderr, "puffrun: cannot save the screenshot: %s\n", error.c_str());
        code = 2;
    }
    if (desktop)
        desktop->End();
    else
        headless->End();
    if (options.report && !WriteRunReport(*options.report, report, &error)) {
        std::fprintf(stderr, "puffrun: cannot write the report: %s\n", error.c_str());
        return 2;
    }
    return code;
}

}  // namespace puffrun
