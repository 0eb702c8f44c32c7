#pragma once
// Loads assets and instantiates templates by reference without stalling a frame, keeps every
// completed handle grouped by result class so that they can be released one by one or all at once,
// and after releases has unused assets unloaded at the end of the frame (once, however many
// releases the frame saw).
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "assets/AsyncOperationHandleHolder.h"
#include "engine/core/Routine.h"
#include "engine/loading/AssetReference.h"
#include "framework/BaseSystem.h"

namespace TolvarGames::AssetManagement {

class AddressablesSystem final : public Core::BaseSystem<AddressablesSystem> {
public:
    template <class T>
    using Completed = std::function<void(std::shared_ptr<T>)>;
    using Progress = std::function<void(float)>;

    // The callback gets the asset, or null when the result is not a T (a failed load included).
    template <class T>
    void LoadAssetAsync(const engine::AssetReference& reference, Completed<T> onCompletedAction,
                        Progress percentageAction = {}) {
        StartRoutine(LoadRoutine<T>(reference, std::move(onCompletedAction), std::move(percentageAction)));
    }
    // The callback gets the new object (null when the template could not be instantiated).
    void InstantiateAssetAsync(const engine::AssetReference& reference,
                               std::function<void(engine::SceneObject*)> onCompletedAction, Progress percentageAction = {});

    // Nothing at all for a class never loaded; else releases the asset's handle and schedules the unload.
    template <class T>
    void ReleaseLoadedTargetAsset(const T* asset) {
        if (!AsyncOperationHandleHolder<T>::HasInstance()) return;
        AsyncOperationHandleHolder<T>::Instance().ReleaseTargetAsset(asset);
        UnloadUnusedAssetsWithDelay();
    }
    void ReleaseAllLoadedAssets();
    void ReleaseAllInstantiatedObjects();
    void ReleaseTargetSceneObject(const engine::SceneObject* targetSceneObject);
    // At the end of this frame, unused assets are unloaded; further calls until then do nothing.
    void UnloadUnusedAssetsWithDelay();
    bool IsUnloadPending() const { return releaseRoutine.IsRunning(); }

private:
    template <class T>
    engine::Routine LoadRoutine(engine::AssetReference reference, Completed<T> onCompleted, Progress onProgress) {
        engine::AssetHandle handle = engine::Engine::Current().Service<engine::AssetLoader>().Load<T>(reference);
        while (!handle.IsDone()) {
            if (onProgress) onProgress(handle.Progress());
            co_await engine::EndOfFrame{};
        }
        if (onCompleted) onCompleted(handle.template ResultAs<T>());
        if (!AsyncOperationHandleHolder<T>::HasInstance())
            operationHolderDictionary[std::type_index(typeid(T))] = &AsyncOperationHandleHolder<T>::Instance();
        AsyncOperationHandleHolder<T>::Instance().AddNewOperationHandle(handle);
    }
    engine::Routine InstantiateRoutine(engine::AssetReference reference,
                                       std::function<void(engine::SceneObject*)> onCompleted, Progress onProgress);
    engine::Routine ReleaseRoutine();

    // The shared holders of the classes this system loaded (non-owning: the holders are shared).
    std::unordered_map<std::type_index, IReleaseableAll*> operationHolderDictionary;
    IReleaseableAsyncOperationHandleHolder<engine::SceneObject>* sceneObjectOperationHolder = nullptr;
    engine::RoutineHandle releaseRoutine;
};

}  // namespace TolvarGames::AssetManagement
