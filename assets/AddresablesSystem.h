#pragma once
// The older asset system, for scene-object templates only: loads a template or instantiates one by
// reference, keeps the completed handles, releases one by its object or all at once (then unloads
// unused assets at once). Its progress callback gets the share still to go, falling from 1 to 0.
#include <functional>
#include <memory>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Routine.h"
#include "engine/loading/AssetHandle.h"
#include "engine/loading/AssetReference.h"
#include "framework/BaseSystem.h"

namespace TolvarGames::AssetManagement {

class AddresablesSystem final : public Core::BaseSystem<AddresablesSystem> {
public:
    using Remaining = std::function<void(float)>;

    // The completion callbacks are required: a call without one is refused with an error.
    void LoadSceneObject(const engine::AssetReference& reference,
                         std::function<void(std::shared_ptr<engine::Template>)> OnCompleted, Remaining percentageFunc = {});
    void InstantiateSceneObject(const engine::AssetReference& reference,
                                std::function<void(engine::SceneObject*)> OnCompleted, Remaining percentageFunc = {});
    // Releases the first handle whose instance is that object.
    void ReleaseTargetSceneObject(const engine::SceneObject* sceneObjectToRelease);
    void ForceReleaseAll();
    void DeInitialize() override;

    const std::vector<engine::AssetHandle>& InstantiatedSceneObjects() const { return instantiatedSceneObjects; }

private:
    engine::Routine Run(engine::AssetHandle handle, std::function<void(const engine::AssetHandle&)> onCompleted,
                        Remaining onRemaining);

    std::vector<engine::AssetHandle> instantiatedSceneObjects;
};

}  // namespace TolvarGames::AssetManagement
