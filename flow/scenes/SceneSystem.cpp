/*
 * Runs scene loads as routines spread over several frames and turns the engine's scene
 * notifications into bus events. A request starts either the plain load or the covered one, which
 * plays the same plain load between two fades. The routines share two lists: the load operations
 * still in flight, which let overlapping loads wait for each other, and the stack of scene names
 * loaded here, which decides what must go before a new scene comes in.
 */
#include "flow/scenes/SceneSystem.h"

#include <algorithm>

#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "flow/levels/LevelSystem.h"
#include "flow/loading/LoadingWindowLocator.h"
#include "flow/scenes/LoadingCover.h"
#include "framework/events/EventManager.h"
#include "framework/events/SceneEvents.h"

namespace TolvarGames::Scenes {

using Events::EventManager;

namespace {
engine::SceneManager& Manager() {
    return engine::Engine::Current().Scenes();
}

// The part of a path between its last "/" and its last ".".
std::string SceneName(const std::string& path) {
    // For "scenes/Game.json" the slash is at 6 and the dot at 11, so 4 characters from 7 give
    // "Game".
    const size_t slash = path.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    // A dot before the start belongs to a folder name: "a.b/Game" has no extension and gives
    // "Game".
    const size_t end = dot == std::string::npos || dot < start ? path.size() : dot;
    return path.substr(start, end - start);
}
}  // namespace

void SceneSystem::Initialize() {
    BaseSystem::Initialize();
    listening = true;
    // The listeners stay registered for good, so they hold a reference they can test rather than a
    // bare this.
    engine::Ref<SceneSystem> self(this);
    Manager().OnSceneLoaded([self](const engine::SceneHandle& scene, engine::LoadSceneMode mode) {
        if (self && self->listening) self->OnAnySceneLoaded(scene, mode);
    });
    Manager().OnSceneUnloaded([self](const engine::SceneHandle& scene) {
        if (self && self->listening) self->OnAnySceneUnLoaded(scene);
    });
}

void SceneSystem::DeInitialize() {
    listening = false;
    BaseSystem::DeInitialize();
}

void SceneSystem::OnFirstFrame() {
    BaseSystem::OnFirstFrame();
    // These loads finish within the call, so the permanent scenes are in place before the routine
    // that asks for the level is started.
    LoadPermanentScenes();
    StartRoutine(LateInitialize());
}

engine::Routine SceneSystem::LateInitialize() {
    co_await engine::EndOfFrame{};
    if (auto* levels = Core::Tolvar::GetSystem<Levels::LevelSystem>()) levels->ConfigureAndLoadLevel();
}

void SceneSystem::LoadScene(const std::string& sceneName, int sceneOrderIndex, Windows::LoadingType loadingType,
                            std::function<void()> onSceneLoaded) {
    if (loadingType == Windows::LoadingType::None)
        StartRoutine(AdditiveLoad(sceneName, sceneOrderIndex, std::move(onSceneLoaded)));
    else
        StartRoutine(CoveredLoad(sceneName, sceneOrderIndex, loadingType, std::move(onSceneLoaded)));
}

void SceneSystem::LoadGameScene() {
    // Checked here because front() on an empty list is undefined.
    if (gameScenes.empty()) throw std::logic_error("The scene system lists no game scene.");
    StartRoutine(CoveredLoad(gameScenes.front().ScenePath(), 0, Windows::LoadingType::InAndOut, nullptr));
}

void SceneSystem::LoadInitialScene() {
    StartRoutine(CoveredLoad(initialScene.ScenePath(), 0, Windows::LoadingType::OutOnly, nullptr));
}

// Matches the short name or the full path; when several loaded scenes share a name, the first in
// the manager's order is returned.
engine::Scene* SceneSystem::FindOpenScene(const std::string& sceneNameOrPath) const {
    engine::SceneManager& scenes = Manager();
    for (size_t i = 0; i < scenes.SceneCount(); ++i) {
        engine::Scene* scene = scenes.GetSceneAt(i);
        if (scene->Name() == sceneNameOrPath || scene->Path() == sceneNameOrPath) return scene;
    }
    return nullptr;
}

bool SceneSystem::IsSceneOpen(const std::string& sceneNameOrPath) const {
    return FindOpenScene(sceneNameOrPath) != nullptr;
}

bool SceneSystem::IsSceneValid(const std::string& sceneNameOrPath) const {
    for (const std::string& path : Manager().BuildList())
        if (path == sceneNameOrPath || SceneName(path) == sceneNameOrPath) return true;
    return false;
}

void SceneSystem::LoadPermanentScenes() {
    for (const SceneReference& scene : permanentScenes) {
        if (IsSceneOpen(scene.ScenePath()) || !IsSceneValid(scene.ScenePath())) continue;
        // Caught per scene, so one broken file does not keep the later ones from loading.
        try {
            Manager().LoadScene(scene.ScenePath(), engine::LoadSceneMode::Additive);
        } catch (const engine::ContentError& error) {
            // A broken permanent scene is left out; the game still starts without it (puffrun reads
            // these scenes before the first frame and refuses to start on a broken one).
            engine::Log::Error(error.what());
        }
    }
}

// The name and callback are taken by value: the routine outlives the call that started it, and
// references could dangle after the first wait. If the scene is not valid or does not load, it
// ends without running the callback.
engine::Routine SceneSystem::AdditiveLoad(std::string sceneName, int sceneOrderIndex,
                                          std::function<void()> onSceneLoaded) {
    if (!IsSceneValid(sceneName)) {
        engine::Log::Warning(sceneName + " is not a valid scene!");
        co_return;
    }
    // The new scene takes position k: what this system loaded at k and above goes first, top down.
    const size_t position = static_cast<size_t>(std::max(sceneOrderIndex, 0));
    // With A, B, C loaded and position 1, C and then B are unloaded and the new scene follows A. A
    // position above the top unloads nothing, and the scene is simply appended.
    if (position < activeScenes.size() && IsSceneOpen(activeScenes[position])) {
        // The test runs before the decrement, so size 3 and position 1 visit 2 and 1, and position
        // 0 ends the loop without the unsigned index being used after it wraps.
        for (size_t i = activeScenes.size(); i-- > position;) {
            engine::Scene* scene = FindOpenScene(activeScenes[i]);
            // A scene already closed elsewhere gives no operation to wait for, but its name is
            // still removed.
            auto unload = scene ? Manager().UnloadSceneAsync(scene->Handle()) : nullptr;
            activeScenes.erase(activeScenes.begin() + static_cast<std::ptrdiff_t>(i));
            while (unload && !unload->IsDone()) co_await engine::NextFrame{};
        }
    }

    auto load = Manager().LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
    // Listed while it runs so that other loads can see it and hold back their callbacks.
    loadingOperations.push_back(load);
    while (!load->IsDone()) co_await engine::NextFrame{};
    std::erase(loadingOperations, load);
    // A finished operation does not mean success, so the scene is looked up among the open ones.
    engine::Scene* loaded = FindOpenScene(sceneName);
    if (!loaded) {
        // The engine has logged why (a missing or malformed file).
        engine::Log::Error(sceneName + " could not be loaded.");
        co_return;
    }
    // Recorded only once the scene is open, so a failed load leaves no entry in the stack.
    activeScenes.push_back(sceneName);
    if (makeLastAdditiveSceneActive) Manager().SetActiveScene(loaded->Handle());

    // Loads that other routines started meanwhile finish before anyone is called back.
    while (std::any_of(loadingOperations.begin(), loadingOperations.end(),
                       [](const auto& operation) { return !operation->IsDone(); }))
        co_await engine::NextFrame{};
    // May be empty: LoadGameScene and LoadInitialScene pass none. In a covered load this runs
    // before the fade out starts.
    if (onSceneLoaded) onSceneLoaded();
}

engine::Routine SceneSystem::CoveredLoad(std::string sceneName, int sceneOrderIndex, Windows::LoadingType loadingType,
                                         std::function<void()> onSceneLoaded) {
    co_await engine::EndOfFrame{};
    // Looked up once, so both fades act on the same cover.
    engine::Ref<Windows::ILoadingWindow> window = Windows::LoadingWindowLocator::ForceGet();
    co_await AppearLoadingWindow(window, loadingType);
    co_await AdditiveLoad(std::move(sceneName), sceneOrderIndex, std::move(onSceneLoaded));
    // Also reached when the load gave up early, so a failed load does not leave the cover up.
    co_await DisappearLoadingWindow(window, loadingType);
}

engine::Routine SceneSystem::AppearLoadingWindow(engine::Ref<Windows::ILoadingWindow> loadingWindow,
                                                 Windows::LoadingType loadingType) {
    return Windows::AppearCover(std::move(loadingWindow), loadingType);
}

engine::Routine SceneSystem::DisappearLoadingWindow(engine::Ref<Windows::ILoadingWindow> loadingWindow,
                                                    Windows::LoadingType loadingType) {
    return Windows::DisappearCover(std::move(loadingWindow), loadingType);
}

bool SceneSystem::IsGameScene(const engine::SceneHandle& scene) const {
    // Compares full paths only: "scenes/Game.json" can match, the short name "Game" cannot.
    return std::any_of(gameScenes.begin(), gameScenes.end(),
                       [&](const SceneReference& game) { return game.ScenePath() == scene.path; });
}

void SceneSystem::OnAnySceneLoaded(const engine::SceneHandle& scene, engine::LoadSceneMode) {
    if (IsGameScene(scene)) EventManager::Send(Events::GameSceneLoadedEvent::Create(scene));
    EventManager::Send(Events::SceneLoadedEvent::Create(scene));
}

void SceneSystem::OnAnySceneUnLoaded(const engine::SceneHandle& scene) {
    // The path comes from the handle, so the check does not need the scene to be still loaded.
    if (IsGameScene(scene)) EventManager::Send(Events::GameSceneUnloadedEvent::Create(scene));
    EventManager::Send(Events::SceneUnloadedEvent::Create(scene));
}

}  // namespace TolvarGames::Scenes
