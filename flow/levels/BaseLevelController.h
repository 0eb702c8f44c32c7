#pragma once
// Puts one kind of level (T: its data class) into the world and takes it out again, under the
// loading cover: cover in, the previous controller unloads what it loaded, memory is cleaned,
// LevelUnloadedEvent, the game scene is opened when it is not, the level's content is loaded,
// LevelLoadedEvent, cover out (not waited for, so the ready state begins under the fading cover).
// The first load of a run by a controller class skips the fade-in: the cover is created opaque.
//
// Controllers are components on children of the level system's object, one per class.
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/TypeRegistry.h"
#include "flow/levels/ILevelController.h"
#include "flow/levels/LevelSystem.h"
#include "flow/loading/ILoadingApperable.h"
#include "flow/loading/LoadingWindowLocator.h"
#include "flow/scenes/LoadingCover.h"
#include "flow/scenes/SceneSystem.h"
#include "framework/Tolvar.h"
#include "framework/app/AppSystem.h"

namespace TolvarGames::Levels {

template <class T>
class BaseLevelController : public engine::Component, public ILevelController, public Windows::ILoadingApperable {
public:
    // The first load of a run skips the cover's fade-in.
    static constexpr bool USE_FIRSTOPEN = true;
    // No load has been started by this controller class yet in this run.
    static bool SessionFirstOpen() { return SessionFirstOpenFlag(); }

    void OnCreate() override { Initialize(); }
    virtual void Initialize() {}

    void LoadLevel(const ILevel* level, ILevelController* previousLevelController) override {
        const T* typed = dynamic_cast<const T*>(level);
        if (!typed) {
            engine::Log::Error("The level '" + (level ? level->ID() : std::string("(none)")) + "' is not a " +
                               engine::TypeRegistry::NameOf<T>() + "; " + engine::TypeRegistry::NameOf(typeid(*this)) +
                               " cannot load it.");
            return;
        }
        currentLevel = typed;
        engine::Ref<ILevelController> previous(previousLevelController);
        if (USE_FIRSTOPEN && SessionFirstOpenFlag()) {
            SessionFirstOpenFlag() = false;
            StartRoutine(LoadingSequence(Windows::LoadingType::None, previous));
        } else {
            StartRoutine(LoadingSequence(Windows::LoadingType::InOnly, previous));
        }
    }

    engine::Routine LoadLevelAssetsAndConfiguration() override { co_await engine::NextFrame{}; }
    engine::Routine UnLoadLevelAssetsAndConfiguration() override { co_await engine::NextFrame{}; }

    // The scene system's callback once the game scene is open.
    void OnSceneLevelLoaded() { StartRoutine(SceneLoadedSequence()); }

    engine::Routine AppearLoadingWindow(engine::Ref<Windows::ILoadingWindow> loadingWindow,
                                        Windows::LoadingType loadingType) override {
        return Windows::AppearCover(std::move(loadingWindow), loadingType);
    }
    engine::Routine DisappearLoadingWindow(engine::Ref<Windows::ILoadingWindow> loadingWindow,
                                           Windows::LoadingType loadingType) override {
        return Windows::DisappearCover(std::move(loadingWindow), loadingType);
    }

    const Scenes::SceneReference& SceneReference() const { return sceneReference; }
    const T* CurrentLevel() const { return currentLevel; }

protected:
    // The concrete controllers' Initialize: the first game scene of the scene system hosts their levels.
    void TakeFirstGameScene() {
        const auto& scenes = sceneSystem()->GameScenes();
        if (scenes.empty())
            throw std::logic_error(engine::TypeRegistry::NameOf(typeid(*this)) +
                                   ": the scene system lists no game scene to load levels into.");
        sceneReference = scenes.front();
    }

    Scenes::ISceneSystem* sceneSystem() {
        if (!_sceneSystem) _sceneSystem = Core::Tolvar::GetSystem<Scenes::SceneSystem>();
        return _sceneSystem.Get();
    }
    ILevelSystem* levelSystem() {
        if (!_levelSystem) _levelSystem = Core::Tolvar::GetSystem<LevelSystem>();
        return _levelSystem.Get();
    }

    // Set by LoadLevelAssetsAndConfiguration when the level's content could not be put in place:
    // the sequence then stops before LevelLoadedEvent and leaves the cover up.
    bool levelContentFailed = false;

    const T* currentLevel = nullptr;
    Scenes::SceneReference sceneReference;

private:
    static bool& SessionFirstOpenFlag() {
        static bool sessionFirstOpen = true;
        static const bool registered = engine::ProcessState::OnReset([] { sessionFirstOpen = true; });
        (void)registered;
        return sessionFirstOpen;
    }

    engine::Routine LoadingSequence(Windows::LoadingType loadingType, engine::Ref<ILevelController> previous) {
        co_await AppearLoadingWindow(Windows::LoadingWindowLocator::ForceGet(), loadingType);
        if (previous) co_await previous->UnLoadLevelAssetsAndConfiguration();
        if (auto* app = Core::Tolvar::GetSystem<App::AppSystem>()) co_await app->CleanMemory();
        levelSystem()->LevelUnLoaded();
        const std::string& path = sceneReference.ScenePath();
        if (sceneSystem()->IsSceneOpen(path)) {
            OnSceneLevelLoaded();
        } else {
            engine::Ref<BaseLevelController> self(this);
            sceneSystem()->LoadScene(path, 0, Windows::LoadingType::None, [self] {
                if (self) self->OnSceneLevelLoaded();
            });
        }
    }

    engine::Routine SceneLoadedSequence() {
        levelContentFailed = false;
        co_await LoadLevelAssetsAndConfiguration();
        if (levelContentFailed) co_return;
        levelSystem()->LevelLoaded(currentLevel, {});
        StartRoutine(DisappearLoadingWindow(Windows::LoadingWindowLocator::ForceGet(), Windows::LoadingType::OutOnly));
    }

    engine::Ref<Scenes::SceneSystem> _sceneSystem;
    engine::Ref<LevelSystem> _levelSystem;
};

}  // namespace TolvarGames::Levels
