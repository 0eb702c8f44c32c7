/*
 * Pool controllers are listed under their runtime type, and both type lookups and bulk despawning
 * walk that one list from front to back.
 */
#include "gameplay/body/pools/GamePlayPoolSystem.h"

#include <algorithm>

namespace TolvarGames::GamePlay::Pools {

void GamePlayPoolSystem::AddToPool(IDespawnablePoolController& controller) {
    // On a reference to a polymorphic class typeid gives the most derived type, so a controller
    // passed as its interface is still filed under its concrete class.
    const std::type_index type(typeid(controller));
    for (const auto& entry : poolSystemDictionary)
        if (entry.first == type) return;
    poolSystemDictionary.emplace_back(type, engine::Ref<IDespawnablePoolController>(&controller));
}

void GamePlayPoolSystem::RemoveFromPool(const IDespawnablePoolController& controller) {
    const std::type_index type(typeid(controller));
    std::erase_if(poolSystemDictionary, [&](const auto& entry) { return entry.first == type; });
}

void GamePlayPoolSystem::DespawnAll() {
    // A controller's despawning may disable components and so change the registrations.
    std::vector<engine::Ref<IDespawnablePoolController>> controllers;
    for (const auto& entry : poolSystemDictionary) controllers.push_back(entry.second);
    // A controller destroyed by an earlier one's despawning reads as null here and is skipped.
    for (const auto& controller : controllers)
        if (auto* live = controller.Get()) live->DespawnAll();
}

}  // namespace TolvarGames::GamePlay::Pools
