#pragma once
// Loads content files without stalling a frame: `Engine::Service<AssetLoader>()`.
//
// A load reads and parses the file's JSON on a worker thread (in the browser, where the page has
// one thread, in slices of the next frames instead); at the next FrameStart after that the main
// thread checks and builds the asset into the engine's ContentDatabase cache (files it refers
// to that are not cached yet are read then, on the main thread) and completes the handle. An asset
// that is already cached completes inside the call, in the same frame. Instantiate does the same with
// a template and then makes an instance of it, with no parent, in the active scene.
//
// Handles hold their asset; release them when done. UnloadUnusedAssets drops every cached asset
// that no handle (nor anything else) holds. Failures (a missing or malformed file, an asset of
// another kind) complete the handle with an error that is also logged.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/EngineService.h"
#include "engine/core/TypeRegistry.h"
#include "engine/loading/AssetHandle.h"

namespace engine {

class Engine;

class AssetLoader final : public EngineService {
public:
    explicit AssetLoader(Engine& engine);
    ~AssetLoader() override;

    // An asset of type T (Asset for any kind).
    template <class T>
    AssetHandle Load(const AssetReference& reference) {
        return Start(reference, false, [](const Asset& asset) { return IsA<T>(asset); }, Describe<T>());
    }
    AssetHandle Instantiate(const AssetReference& reference);

    // The handle lets go of its asset and reads invalid; an operation still running is dropped.
    void Release(AssetHandle& handle);
    // Destroys the handle's instance (at the end of the frame) and releases the handle.
    void ReleaseInstance(AssetHandle& handle);
    size_t UnloadUnusedAssets();

    // Operations started and not yet done.
    size_t PendingCount() const { return pending_.size(); }
    // Blocks until the worker has read everything asked of it so far (tests, loading screens).
    void WaitForWorker();

private:
    template <class T>
    static bool IsA(const Asset& asset) {
        if constexpr (std::is_same_v<T, Asset>)
            return true;  // every asset is one; a cast here would only compare a reference with null
        else
            return dynamic_cast<const T*>(&asset) != nullptr;
    }

    template <class T>
    static std::string Describe() {
        if constexpr (std::is_same_v<T, Asset>) return "an asset";
        if constexpr (std::is_same_v<T, Template>) return "a template";
        if constexpr (std::is_same_v<T, SceneAsset>) return "a scene";
        return "a data asset of type " + TypeRegistry::NameOf<T>();
    }
    using State = AssetHandle::State;
    using Job = AssetHandle::Job;

    AssetHandle Start(const AssetReference& reference, bool instantiate,
                      std::function<bool(const Asset&)> accepts, std::string expected);
    void Complete(const std::shared_ptr<State>& state, const std::shared_ptr<Asset>& asset);
    void Fail(const std::shared_ptr<State>& state, const std::string& error);
    void Finish(const std::shared_ptr<State>& state);
    void FinishArrived();
    void WorkerLoop();
    // Where there is no worker thread: reads queued files here, all of them or one frame's slice.
    void ReadOnThisThread(bool all);
    static void ReadJob(Job& job);

    Engine& engine_;
    int hook_ = 0;
    std::vector<std::shared_ptr<State>> pending_;  // in start order

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace engine
