/*
 * Loads and instantiates assets through the engine's AssetLoader without blocking. Each request
 * starts a routine, Run, that polls its handle once a frame, hands the finished result to the
 * caller's callback and then keeps the handle in instantiatedSceneObjects. That list is what the
 * release methods work from, one object at a time or all at once on DeInitialize.
 */
#include "assets/AddresablesSystem.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/loading/AssetLoader.h"

namespace TolvarGames::AssetManagement {

namespace {
engine::AssetLoader& Loader() { return engine::Engine::Current().Service<engine::AssetLoader>(); }
}  // namespace

void AddresablesSystem::LoadSceneObject(const engine::AssetReference& reference,
                                        std::function<void(std::shared_ptr<engine::Template>)> OnCompleted,
                                        Remaining percentageFunc) {
    // Refused before any load starts; an empty callback would otherwise throw only later, inside
    // the routine.
    if (!OnCompleted) throw std::invalid_argument("LoadSceneObject needs a completion callback.");
    StartRoutine(Run(Loader().Load<engine::Template>(reference),
                     [OnCompleted](const engine::AssetHandle& handle) {
                         OnCompleted(handle.ResultAs<engine::Template>());
                     },
                     std::move(percentageFunc)));
}

void AddresablesSystem::InstantiateSceneObject(const engine::AssetReference& reference,
                                               std::function<void(engine::SceneObject*)> OnCompleted,
                                               Remaining percentageFunc) {
    if (!OnCompleted) throw std::invalid_argument("InstantiateSceneObject needs a completion callback.");
    StartRoutine(Run(Loader().Instantiate(reference),
                     [OnCompleted](const engine::AssetHandle& handle) { OnCompleted(handle.Instance()); },
                     std::move(percentageFunc)));
}

// The parameters are taken by value because the routine outlives the call that starts it.
engine::Routine AddresablesSystem::Run(engine::AssetHandle handle,
                                       std::function<void(const engine::AssetHandle&)> onCompleted,
                                       Remaining onRemaining) {
    while (!handle.IsDone()) {
        // Reports what is left, not what is done: a progress of 0.25 gives 0.75. A handle that is
        // already done skips the loop, so no report is made.
        if (onRemaining) onRemaining(1.0f - handle.Progress());
        co_await engine::EndOfFrame{};
    }
    onCompleted(handle);
    instantiatedSceneObjects.push_back(handle);
}

void AddresablesSystem::ReleaseTargetSceneObject(const engine::SceneObject* sceneObjectToRelease) {
    for (auto it = instantiatedSceneObjects.begin(); it != instantiatedSceneObjects.end(); ++it) {
        if (it->Instance() != sceneObjectToRelease) continue;
        Loader().Release(*it);
        instantiatedSceneObjects.erase(it);
        // Erasing invalidates the iterator, so the loop must end here.
        return;
    }
}

void AddresablesSystem::ForceReleaseAll() {
    for (auto& handle : instantiatedSceneObjects)
        if (handle.IsValid()) Loader().Release(handle);
    instantiatedSceneObjects.clear();
    Loader().UnloadUnusedAssets();
}

void AddresablesSystem::DeInitialize() {
    BaseSystem::DeInitialize();
    ForceReleaseAll();
}

}  // namespace TolvarGames::AssetManagement
