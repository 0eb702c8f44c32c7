// The game in a browser page: the content packaged with the page (under /content), the player's
// data in the browser's IndexedDB (under /data), the frames on the page's canvas.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "app/GameTypes.h"
#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/WebHost.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "flow/levels/LevelSystem.h"
#include "gameplay/road/PlayerRoadFollower.h"
#include "flow/states/GameStateSystem.h"
#include "framework/Tolvar.h"
#include "gameplay/body/PlayerController.h"
#include "ui/tutorials/IHandTutorial.h"
#include "ui/windows/LoadingWindow.h"
#include "ui/windows/WindowSystem.h"
#include "util/StringExtentions.h"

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

std::string CurrentStateName() {
    auto* states = TolvarGames::Core::Tolvar::FindSystem<TolvarGames::GameStates::GameStateSystem>();
    if (!states || states->GameStateHistory().empty()) return "";
    return TolvarGames::Utilities::StringExtentions::GetLastType(states->GameStateHistory().back());
}

bool LevelRunning() {
    return CurrentStateName() == "GamePlayingState";
}

bool StartGame() {
    puffrun::RegisterGameTypes();
    engine::EngineConfig config;
    config.contentRoot = kContentRoot;
    config.dataDirectory = kDataDirectory;
    std::string error;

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
        engine::PhysicsSettings::Load(engine.Content());
        engine.Scenes().LoadScene(scenes.front());
    } catch (const engine::ContentError& contentError) {
        ShowProblem(std::string("bad content: ") + contentError.what());
        return false;
    }
    // The screen stays on while a level is played, and may dim on the menus, the pause and the
    // result screens.
    engine.AddFrameHook(engine::FramePhase::Render, [] { game->host->KeepScreenOn(LevelRunning()); });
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

// Also for the page's checks: what the player sees, as JSON. "state" is the last game state
// entered, "level" the level number, "cover" the loading cover ("shown", "fading" or "gone") and
// "hand" whether a hand tutorial is fully shown, waiting for the touch that starts play.
extern "C" EMSCRIPTEN_KEEPALIVE const char* PuffRunGameState() {
    using TolvarGames::Core::Tolvar;
    using namespace TolvarGames::Windows;
    static std::string text;
    nlohmann::json state = {
        {"state", nullptr}, {"level", nullptr}, {"cover", "gone"}, {"hand", false}, {"runner", nullptr}};
    if (const std::string current = CurrentStateName(); !current.empty()) state["state"] = current;
    if (auto* levels = Tolvar::FindSystem<TolvarGames::Levels::LevelSystem>())
        state["level"] = levels->CurrentLevelNumber();
    // Where the physical runner is, so that a test sees it move and not only the state change.
    if (auto* follower = engine::FindFirstObjectOfType<TolvarGames::GamePlay::Road::PlayerRoadFollower>())
        if (engine::Transform* body = follower->PhysicalCharacter()) {
            const engine::Vec3 at = body->Position();
            state["runner"] = {at.x, at.y, at.z};
        }
    if (auto* windows = Tolvar::FindSystem<WindowSystem>()) {
        if (auto* cover = windows->Get<LoadingWindow>()) {
            if (cover->IsAppearing() || cover->IsDisappearing())
                state["cover"] = "fading";
            else if (cover->IsVisible())
                state["cover"] = "shown";
        }
        for (const engine::Ref<IWindow>& window : windows->Windows()) {
            auto* hand = dynamic_cast<Tutorial::IHandTutorial*>(window.Get());
            if (hand && hand->IsVisible() && !hand->IsAppearing() && !hand->IsDisappearing() && hand->CanvasGroup() &&
                hand->CanvasGroup()->alpha >= 1)
                state["hand"] = true;
        }
    }
    text = state.dump();
    return text.c_str();
}

// Also for the page's checks: ends the level being played as the road does, won (the runner
// crosses the finish) or failed (it falls into lava), so that a test reaches the result screens
// without playing the level through. Returns 0, or 1 when there is no runner.
extern "C" EMSCRIPTEN_KEEPALIVE int PuffRunEndLevel(int won) {
    auto* player = engine::FindFirstObjectOfType<TolvarGames::GamePlay::Player::PlayerController>();
    if (!player) return 1;
    if (won)
        player->OnGameWon();
    else
        player->OnLavaFail();
    return 0;
}

// Also for the page's checks: where the active UI object of that name lies on the screen, as JSON
// {"left", "top", "right", "bottom"} in drawing-buffer pixels from the top-left, or null.
extern "C" EMSCRIPTEN_KEEPALIVE const char* PuffRunUiRect(const char* name) {
    static std::string text;
    nlohmann::json rect = nullptr;
    const int height = game ? game->engine->GetApplication().ScreenHeight() : 0;
    for (engine::RectTransform* transform : engine::FindObjectsOfType<engine::RectTransform>()) {
        if (transform->GetSceneObject()->Name() != name) continue;
        engine::Vec3 corners[4];  // bottom-left, top-left, top-right, bottom-right
        transform->GetWorldCorners(corners);
        if (auto* canvas = transform->GetComponentInParent<engine::Canvas>())
            for (engine::Vec3& corner : corners) corner = canvas->WorldToScreenPoint(corner);
        rect = {{"left", corners[0].x}, {"top", height - corners[1].y}, {"right", corners[2].x},
                {"bottom", height - corners[0].y}};
        break;
    }
    text = rect.dump();
    return text.c_str();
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
