#pragma once
// Knows every enabled gameplay pool controller by its concrete type, so code can find a controller
// by that type and a level's unloading can send every gameplay instance back at once. One controller
// per type: a second of a registered type is not taken, and removing either removes the type.
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "framework/BaseSystem.h"
#include "gameplay/body/pools/IDespawnablePoolController.h"

namespace TolvarGames::GamePlay::Pools {

class GamePlayPoolSystem final : public Core::BaseSystem<GamePlayPoolSystem> {
public:
    void AddToPool(IDespawnablePoolController& controller);
    void RemoveFromPool(const IDespawnablePoolController& controller);
    // The controller registered under exactly T (a base of its type does not find it); null if none.
    template <class T>
    T* GetPoolManager() const {
        for (const auto& [type, controller] : poolSystemDictionary)
            if (type == std::type_index(typeid(T))) return dynamic_cast<T*>(controller.Get());
        return nullptr;
    }
    // Every registered controller's DespawnAll, in the order they were registered.
    void DespawnAll();
    size_t RegisteredCount() const { return poolSystemDictionary.size(); }

private:
    // Few entries, kept in registration order so DespawnAll runs the same way every time.
    std::vector<std::pair<std::type_index, engine::Ref<IDespawnablePoolController>>> poolSystemDictionary;
};

}  // namespace TolvarGames::GamePlay::Pools
