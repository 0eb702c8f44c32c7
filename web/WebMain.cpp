// The game in a browser page: the content packaged with the page (under /content), the player's
// data in the browser's IndexedDB (under /data), the frames on the page's canvas.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/GameTypes.h"
#include "app/LevelLoading.h"
#include "engine/content/ContentError.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/WebHost.h"

namespace {

constexpr const char* kContentRoot = "/content";
constexpr const char* kDataDirectory = "/data";

// What runs the game; it lives as long as the page.
struct WebGame {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::WebHost> host;
};
WebGame* game = nullptr;

void ShowProblem(const std::string& text) {
    std::fprintf(stderr, "puffrun: %s\n", text.c_str());
    EM_ASM({ if (Module.showProblem) Module.showProblem(UTF8ToString($0)); }, text.c_str());
}

bool StartGame() {
    puffrun::RegisterGameTypes();
    engine::EngineConfig config;
    config.contentRoot = kContentRoot;
    config.dataDirectory = kDataDirectory;
    std::string error;
    auto level = puffrun::ResolveLevelPath(puffrun::kDemoLevel, config.contentRoot, &error);

    game = new WebGame;
    game->engine = std::make_unique<engine::Engine>(config);
    engine::Engine& engine = *game->engine;
    // The canvas goes first, so that the scene's canvases lay out for its real size.
    game->host = std::make_unique<engine::WebHost>(engine);
    if (!game->host->Open(&error)) {
        ShowProblem("cannot draw on this page: " + error);
        return false;
    }
    try {
        engine.LoadProjectSettings();
        const auto& scenes = engine.Scenes().BuildList();
        if (scenes.empty())
            throw engine::ContentError("project.json", "/scenes", "the build list names no scene");
        std::shared_ptr<engine::Template> levelTemplate;
        if (level) levelTemplate = puffrun::LoadLevel(engine, *level);
        engine.Scenes().LoadScene(scenes.front());
        if (levelTemplate) puffrun::OpenLevel(engine, *levelTemplate);
    } catch (const engine::ContentError& contentError) {
        ShowProblem(std::string("bad content: ") + contentError.what());
        return false;
    }
    game->host->Start();
    return true;
}

}  // namespace

// Called by the page once the saved data is back from IndexedDB.
extern "C" EMSCRIPTEN_KEEPALIVE int PuffRunStart() {
    return StartGame() ? 0 : 1;
}

// For the page's own checks (web/browser-test.mjs): frames shown and pointer events taken so far.
extern "C" EMSCRIPTEN_KEEPALIVE double PuffRunFramesShown() {
    return game && game->host ? static_cast<double>(game->host->FramesShown()) : 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE double PuffRunPointerEvents() {
    return game && game->host ? static_cast<double>(game->host->PointerEventsQueued()) : 0;
}

int main() {
    // The data directory lives in memory over IndexedDB: filled from it before the game starts,
    // and written back to it after every save (web/persist.js).
    EM_ASM(
        {
            FS.mkdir(UTF8ToString($0));
            FS.mount(IDBFS, {}, UTF8ToString($0));
            FS.syncfs(true, function(problem) {
                if (problem) console.error("Cannot read the saved data from the browser: " + problem);
                Module._PuffRunStart();
            });
        },
        kDataDirectory);
    return 0;  // the page goes on running; the browser calls the frames
}
