#pragma once
// A holder of instantiations that destroys the instances when it releases: every handle of the
// list, or every handle whose instance is the target. It keeps its list either way.
#include "assets/AsyncOperationHandleHolder.h"

namespace TolvarGames::AssetManagement {

class AsyncOperationSceneObjectHandleHolder : public AsyncOperationHandleHolder<engine::SceneObject> {
public:
    void ReleaseAll() override {
        for (auto& handle : allAsyncOperationHandleList) Loader().ReleaseInstance(handle);
    }
    void ReleaseTargetAsset(const engine::SceneObject* asset) override {
        for (auto& handle : allAsyncOperationHandleList)
            if (ResultOf(handle) == asset) Loader().ReleaseInstance(handle);
    }
};

}  // namespace TolvarGames::AssetManagement
