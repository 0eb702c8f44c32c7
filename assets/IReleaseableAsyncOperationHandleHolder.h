#pragma once
// What the asset systems ask of a holder of operation handles: let go of all of them, or of the one
// whose result is a given object. T is the result's class (an asset class, or engine::SceneObject
// for instantiations); results are matched by identity.

namespace TolvarGames::AssetManagement {

class IReleaseableAll {
public:
    virtual ~IReleaseableAll() = default;
    virtual void ReleaseAll() = 0;
};

template <class T>
class IReleaseableAsyncOperationHandleHolder : public IReleaseableAll {
public:
    virtual void ReleaseTargetAsset(const T* asset) = 0;
};

}  // namespace TolvarGames::AssetManagement
