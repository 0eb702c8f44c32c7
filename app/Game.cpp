#include "app/Game.h"

#include <csignal>
#include <cstdio>

#include "app/GameTypes.h"
#include "app/RunReport.h"
#include "engine/content/ContentError.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/Engine.h"
#include "engine/host/HeadlessHost.h"

namespace puffrun {

namespace {
volatile bool stopRequested = false;
void RequestStop(int) {
    stopRequested = true;
}
}  // namespace

int RunGame(const Options& options) {
    engine::Log::SetFilter(options.logLevel);
    if (!options.headless) {
        std::fprintf(stderr, "puffrun: this build has no desktop window yet; run with --headless\n");
        return 2;
    }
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
    try {
        engine.LoadProjectSettings();
        const auto& scenes = engine.Scenes().BuildList();
        if (scenes.empty())
            throw engine::ContentError("project.json", "/scenes", "the build list names no scene");
        engine.Scenes().LoadScene(scenes.front());
    } catch (const engine::ContentError& contentError) {
        std::fprintf(stderr, "puffrun: bad content: %s\n", contentError.what());
        return 2;
    }

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    engine::HeadlessHost host(engine);
    engine::RunLimits limits;
    if (options.frames) limits.frames = static_cast<uint64_t>(*options.frames);
    limits.seconds = options.seconds;
    engine::RunStats stats = host.Run(limits, &stopRequested);

    // The report is taken before shut-down, while the game's state is still there to read.
    nlohmann::json report = BuildRunReport(engine, stats);
    host.End();
    if (options.report && !WriteRunReport(*options.report, report, &error)) {
        std::fprintf(stderr, "puffrun: cannot write the report: %s\n", error.c_str());
        return 2;
    }
    return 0;
}

}  // namespace puffrun
