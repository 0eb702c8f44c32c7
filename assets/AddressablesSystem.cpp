/*
 * Runs each instantiation as a coroutine that asks the asset loader for a handle, polls it once a
 * frame and gives the resulting object to the caller. The handle then goes into the shared
 * SceneObject holder, which the two instance releases work on, while loaded assets are released
 * through the per-class map. All three releases end by scheduling the same delayed unload.
 */
#include "assets/AddressablesSystem.h"

#include "framework/app/AppSystem.h"

namespace TolvarGames::AssetManagement {

void AddressablesSystem::InstantiateAssetAsync(const engine::AssetReference& reference,
                                               std::function<void(engine::SceneObject*)> onCompletedAction,
                                               Progress percentageAction) {
    StartRoutine(InstantiateRoutine(reference, std::move(onCompletedAction), std::move(percentageAction)));
}

// The reference and callbacks are taken by value because the coroutine outlives the call that
// started it.
engine::Routine AddressablesSystem::InstantiateRoutine(engine::AssetReference reference,
                                                       std::function<void(engine::SceneObject*)> onCompleted,
                                                       Progress onProgress) {
    engine::AssetHandle handle = engine::Engine::Current().Service<engine::AssetLoader>().Instantiate(reference);
    // A handle that is done at once skips the loop: no progress is reported and no frame is
    // waited.
    while (!handle.IsDone()) {
        if (onProgress) onProgress(handle.Progress());
        co_await engine::EndOfFrame{};
    }
    if (onCompleted) onCompleted(handle.Instance());
    using Holder = AsyncOperationHandleHolder<engine::SceneObject>;
    if (!Holder::HasInstance()) sceneObjectOperationHolder = &Holder::Instance();
    Holder::Instance().AddNewOperationHandle(handle);
}

void AddressablesSystem::ReleaseAllLoadedAssets() {
    for (auto& [type, holder] : operationHolderDictionary) holder->ReleaseAll();
    UnloadUnusedAssetsWithDelay();
}

void AddressablesSystem::ReleaseAllInstantiatedObjects() {
    if (sceneObjectOperationHolder) sceneObjectOperationHolder->ReleaseAll();
    UnloadUnusedAssetsWithDelay();
}

void AddressablesSystem::ReleaseTargetSceneObject(const engine::SceneObject* targetSceneObject) {
    if (sceneObjectOperationHolder) sceneObjectOperationHolder->ReleaseTargetAsset(targetSceneObject);
    UnloadUnusedAssetsWithDelay();
}

void AddressablesSystem::UnloadUnusedAssetsWithDelay() {
    if (releaseRoutine.IsRunning()) return;
    releaseRoutine = StartRoutine(ReleaseRoutine());
}

engine::Routine AddressablesSystem::ReleaseRoutine() {
    // Waiting lets releases made later in this frame count toward the same unload; without an
    // AppSystem nothing is unloaded.
    co_await engine::EndOfFrame{};
    if (auto* app = Core::Tolvar::GetSystem<App::AppSystem>()) app->UnloadUnusedAssets();
}

}  // namespace TolvarGames::AssetManagement
