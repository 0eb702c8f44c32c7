#pragma once
// The scenes of the build list and the loaded scenes. Loads are single (every other scene except
// the survivors' scene is unloaded first) or additive; immediate or in the background. A background
// load parses its file at the end of the frame after the request and instantiates the scene at the
// end of the frame after that; a background unload runs at the end of the frame after the request.
// A scene that is being unloaded takes no new objects: what its teardown callbacks create goes to the
// scene that becomes active after it (the incoming scene of a single load), so nothing made during an
// unload is freed with the scene while the engine still knows it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

namespace engine {

class SceneAsset;
class SceneOwner;

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    explicit SceneManager(SceneOwner& owner);
    ~SceneManager();

    // Content paths of the scenes in the build list, in order.
    void SetBuildList(std::vector<std::string> paths) { buildList_ = std::move(paths); }
    const std::vector<std::string>& BuildList() const { return buildList_; }
    // A build-list entry by its scene name ("Init") or its path; -1 when it is not listed.
    int BuildIndexOf(std::string_view nameOrPath) const;

    // Loads a scene named by build-list name, build-list path, or any content path.
    // Throws ContentError when the file is missing or malformed.
    Scene& LoadScene(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view nameOrPath,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // Null when no such scene is loaded.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const SceneHandle& scene);
    // Unloads at once (its objects are disabled and destroyed); false when not loaded.
    bool UnloadScene(const SceneHandle& scene);

    // An empty scene, loaded additively (the first one becomes active).
    Scene& CreateScene(std::string name);

    Scene* ActiveScene() const { return active_; }
    // Where a new root object goes: the active scene, or while that is being unloaded, the scene that
    // takes over from it; a new empty scene when there is none.
    Scene& EnsureActiveScene();
    bool SetActiveScene(const SceneHandle& scene);
    size_t SceneCount() const { return scenes_.size(); }
    Scene* GetSceneAt(size_t index) const { return scenes_[index].get(); }
    Scene* GetScene(const SceneHandle& handle) const;
    Scene* GetSceneByName(std::string_view name) const;
    // The scene that holds objects which survive scene changes; it is not counted among the
    // loaded scenes above but is searched by every look-up.
    Scene& SurvivorScene();
    bool HasSurvivorScene() const { return survivors_ != nullptr; }
    void MoveToSurvivorScene(SceneObject& root);

    // Notifications; the listeners run in the order they were added.
    void OnSceneLoaded(std::function<void(const SceneHandle&, LoadSceneMode)> listener);
    void OnSceneUnloaded(std::function<void(const SceneHandle&)> listener);
    void OnActiveSceneChanged(std::function<void(const SceneHandle&, const SceneHandle&)> listener);

    // Frame loop, end of frame: advances background operations.
    void ProcessPending();
    bool HasPending() const { return !pending_.empty(); }
    // Destroys every scene (shut-down).
    void UnloadAll();

    // Scenes in search order: loaded scenes in load order, then the survivors' scene.
    template <class F>
    void ForEachScene(F&& visit) const {
        for (const auto& scene : scenes_) visit(*scene);
        if (survivors_) visit(*survivors_);
    }

private:
    struct Pending;
    std::string ResolvePath(std::string_view nameOrPath, int& buildIndex) const;
    Scene& Instantiate(const std::shared_ptr<SceneAsset>& asset, const std::string& path, int buildIndex,
                       LoadSceneMode mode);
    void UnloadNow(Scene& scene);
    void DestroyRemainingRoots(Scene& scene);
    // The first loaded scene that is not being unloaded; null when there is none.
    Scene* FirstLoadedScene() const;
    void SetActive(Scene* scene);

    SceneOwner& owner_;
    std::vector<std::string> buildList_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> survivors_;
    Scene* active_ = nullptr;
    uint64_t nextId_ = 1;
    std::vector<std::unique_ptr<Pending>> pending_;
    std::vector<std::function<void(const SceneHandle&, LoadSceneMode)>> loaded_;
    std::vector<std::function<void(const SceneHandle&)>> unloaded_;
    std::vector<std::function<void(const SceneHandle&, const SceneHandle&)>> activeChanged_;
};

}  // namespace engine
