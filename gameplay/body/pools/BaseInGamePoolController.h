#pragma once
// A component that spawns instances of templates through the engine's pools, remembers the ones it
// handed out (in spawn order) and can send them back. Registered with the GamePlayPoolSystem while
// enabled; its instances stay listed across disabling until they are despawned. T is the component
// of the instances' roots the controller hands out.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/pool/ObjectPools.h"
#include "framework/Tolvar.h"
#include "gameplay/body/pools/GamePlayPoolSystem.h"
#include "gameplay/body/pools/IDespawnablePoolController.h"
#include "util/ListExtentions.h"

namespace TolvarGames::GamePlay::Pools {

template <class T>
class BaseInGamePoolController : public engine::Component, public IDespawnablePoolController {
    static_assert(std::is_base_of_v<engine::Component, T>, "pooled instances are handed out by a component");

public:
    void OnEnable() override { Initialize(); }
    void OnDisable() override { DeInitialize(); }

    virtual void Initialize() {
        if (auto* system = Core::Tolvar::GetSystem<GamePlayPoolSystem>()) system->AddToPool(*this);
    }
    virtual void DeInitialize() {
        // Only a running system holds the registration; none is brought up to remove it.
        if (auto* system = Core::Tolvar::FindSystem<GamePlayPoolSystem>()) system->RemoveFromPool(*this);
    }

    // An instance of `source` under `parent` (keeping its world position when worldPositionStays);
    // U is T or derives from it. Null, with an error, for no template or a root without a U.
    template <class U = T>
    U* Spawn(const std::shared_ptr<engine::Template>& source, engine::Transform* parent, bool worldPositionStays) {
        if (!CanSpawn(source)) return nullptr;
        return Keep<U>(Pools().Spawn(source, parent ? parent->GetSceneObject() : nullptr, worldPositionStays));
    }
    // An instance of `source` at a world position and rotation, without a parent.
    template <class U = T>
    U* Spawn(const std::shared_ptr<engine::Template>& source, engine::Vec3 position, engine::Quat rotation) {
        if (!CanSpawn(source)) return nullptr;
        return Keep<U>(Pools().Spawn(source, position, rotation));
    }

    // Sends the first listed entry that is `instance` back at once; nothing if it is not listed.
    virtual void Despawn(T* instance) {
        if (!instance) return;
        for (auto entry = spawnedObjects.begin(); entry != spawnedObjects.end(); ++entry) {
            if (entry->Get() != instance) continue;
            spawnedObjects.erase(entry);
            Pools().Despawn(instance->GetSceneObject());
            return;
        }
    }
    // Sends every listed instance back at once, in list order, and empties the list.
    void DespawnAll() override {
        std::vector<T*> live;
        for (const engine::Ref<T>& entry : spawnedObjects)
            if (T* instance = entry.Get()) live.push_back(instance);
        spawnedObjects.clear();
        Utilities::ListExtentions::DespawnCachedList(live);
    }

    const std::vector<engine::Ref<T>>& SpawnedObjects() const { return spawnedObjects; }

protected:
    std::vector<engine::Ref<T>> spawnedObjects;

private:
    static engine::ObjectPools& Pools() { return engine::Engine::Current().Service<engine::ObjectPools>(); }

    bool CanSpawn(const std::shared_ptr<engine::Template>& source) const {
        if (source) return true;
        engine::Log::Error(Name() + ": no template to spawn");
        return false;
    }

    template <class U>
    U* Keep(engine::SceneObject* instance) {
        static_assert(std::is_base_of_v<T, U>, "a pool controller hands out its own kind of instance");
        if (!instance) return nullptr;
        U* spawned = instance->GetComponent<U>();
        if (!spawned) {
            engine::Log::Error(Name() + ": the spawned " + instance->Name() + " has no " +
                               "component of the kind this controller hands out; sent back");
            Pools().Despawn(instance);
            return nullptr;
        }
        spawnedObjects.emplace_back(spawned);
        return spawned;
    }
};

}  // namespace TolvarGames::GamePlay::Pools
