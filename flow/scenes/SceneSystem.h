#pragma once
// Loads the game's scenes next to the initial scene and starts the game. Its first frame loads the
// permanent scenes, and at the end of that frame asks the level system for the current level.
// Scenes it loads additively form a stack: loading at position k first unloads what it loaded at k
// and above. A load may play the loading cover around it. Every scene loaded or unloaded, by
// anyone, is announced on the bus (game scenes also with their own event, first).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "flow/loading/ILoadingApperable.h"
#include "flow/scenes/ISceneSystem.h"
#include "framework/BaseSystem.h"

namespace TolvarGames::Scenes {

class SceneSystem final : public Core::BaseSystem<SceneSystem>,
                          public ISceneSystem,
                          public Windows::ILoadingApperable {
public:
    void Initialize() override;
    void OnFirstFrame() override;
    void DeInitialize() override;

    const std::vector<SceneReference>& GameScenes() const override { return gameScenes; }
    void LoadScene(const std::string& sceneName, int sceneOrderIndex, Windows::LoadingType loadingType,
                   std::function<void()> onSceneLoaded) override;
    // The first game scene, under the whole cover; the initial scene, uncovering only.
    void LoadGameScene();
    void LoadInitialScene();
    bool IsSceneOpen(const std::string& sceneNameOrPath) const override;
    bool IsSceneValid(const std::string& sceneNameOrPath) const override;
    // Loads at once, in list order, every permanent scene that is in the build and not open yet.
    void LoadPermanentScenes();

    engine::Routine AppearLoadingWindow(engine::Ref<Windows::ILoadingWindow> loadingWindow,
                                        Windows::LoadingType loadingType) override;
    engine::Routine DisappearLoadingWindow(engine::Ref<Windows::ILoadingWindow> loadingWindow,
                                           Windows::LoadingType loadingType) override;

    void OnAnySceneLoaded(const engine::SceneHandle& scene, engine::LoadSceneMode mode);
    void OnAnySceneUnLoaded(const engine::SceneHandle& scene);

    // The scenes this system loaded additively and has not unloaded, bottom first.
    const std::vector<std::string>& ActiveScenes() const { return activeScenes; }

    static void DeclareFields(engine::FieldSet<SceneSystem>& fields) {
        fields.Optional("permanentScenes", &SceneSystem::permanentScenes)
            .Optional("mainScene", &SceneSystem::mainScene)
            .Optional("initialScene", &SceneSystem::initialScene)
            .Optional("gameArtScene", &SceneSystem::gameArtScene)
            .Optional("gameScenes", &SceneSystem::gameScenes)
            .Optional("makeLastAdditiveSceneActive", &SceneSystem::makeLastAdditiveSceneActive);
    }

    std::vector<SceneReference> permanentScenes;
    SceneReference mainScene;
    SceneReference initialScene;
    SceneReference gameArtScene;
    std::vector<SceneReference> gameScenes;
    bool makeLastAdditiveSceneActive = false;

private:
    engine::Routine AdditiveLoad(std::string sceneName, int sceneOrderIndex, std::function<void()> onSceneLoaded);
    engine::Routine CoveredLoad(std::string sceneName, int sceneOrderIndex, Windows::LoadingType loadingType,
                                std::function<void()> onSceneLoaded);
    engine::Routine LateInitialize();
    bool IsGameScene(const engine::SceneHandle& scene) const;
    // The loaded scene with that name or path, or null.
    engine::Scene* FindOpenScene(const std::string& sceneNameOrPath) const;

    std::vector<std::shared_ptr<engine::AsyncOperation>> loadingOperations;
    std::vector<std::string> activeScenes;
    // The engine's notifications cannot be unsubscribed: the listeners ask this flag instead.
    bool listening = false;
};

}  // namespace TolvarGames::Scenes
