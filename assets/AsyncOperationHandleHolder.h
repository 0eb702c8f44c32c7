#pragma once
// The completed operation handles of one result class, in the order they completed. There is one
// shared holder per class (`Instance`), made on first use and dropped with the process state.
#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "assets/IReleaseableAsyncOperationHandleHolder.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/loading/AssetHandle.h"
#include "engine/loading/AssetLoader.h"

namespace TolvarGames::AssetManagement {

template <class T>
class AsyncOperationHandleHolder : public IReleaseableAsyncOperationHandleHolder<T> {
public:
    static AsyncOperationHandleHolder& Instance() {
        if (!Shared()) Shared() = std::make_unique<AsyncOperationHandleHolder>();
        return *Shared();
    }
    static bool HasInstance() { return Shared() != nullptr; }

    void AddNewOperationHandle(const engine::AssetHandle& handle) { allAsyncOperationHandleList.push_back(handle); }

    // Releases every handle that is still valid, then forgets them all.
    void ReleaseAll() override {
        for (auto& handle : allAsyncOperationHandleList)
            if (handle.IsValid()) Loader().Release(handle);
        allAsyncOperationHandleList.clear();
    }

    // Releases and forgets the first handle whose result is `asset`; nothing when none is.
    void ReleaseTargetAsset(const T* asset) override {
        auto found = std::find_if(allAsyncOperationHandleList.begin(), allAsyncOperationHandleList.end(),
                                  [asset](const engine::AssetHandle& handle) { return ResultOf(handle) == asset; });
        if (found == allAsyncOperationHandleList.end()) return;
        Loader().Release(*found);
        allAsyncOperationHandleList.erase(found);
    }

    const std::vector<engine::AssetHandle>& Handles() const { return allAsyncOperationHandleList; }

protected:
    static engine::AssetLoader& Loader() { return engine::Engine::Current().Service<engine::AssetLoader>(); }
    // The result a handle is matched by: the new object of an instantiation, or the loaded asset.
    static const T* ResultOf(const engine::AssetHandle& handle) {
        if constexpr (std::is_same_v<T, engine::SceneObject>)
            return handle.Instance();
        else
            return dynamic_cast<const T*>(handle.Result().get());
    }

    std::vector<engine::AssetHandle> allAsyncOperationHandleList;

private:
    static std::unique_ptr<AsyncOperationHandleHolder>& Shared() {
        static std::unique_ptr<AsyncOperationHandleHolder> shared;
        static const bool registered = engine::ProcessState::OnReset([] { shared.reset(); });
        (void)registered;
        return shared;
    }
};

}  // namespace TolvarGames::AssetManagement
