#pragma once
// Object pools for templates: `Engine::Service<ObjectPools>()`.
//
// Spawn takes an instance of a template from its pool (or makes one when the pool is empty),
// places it as Instantiate would (under a parent, keeping the template's values as local or as
// world values; or at a world position and rotation), activates it and tells its IPoolable
// components. Despawn tells them, deactivates the instance and keeps it, under an inactive "Pools"
// object, for the next Spawn of the same template; with a delay it happens at the first frame
// start at least that much scaled time later.
//
// Despawning an object that no pool made logs a warning and destroys it (at the end of the frame),
// so the caller's "get rid of it" still happens; despawning one that is already back in its pool
// logs a warning and does nothing. Both return false.
//
// The "Pools" object is a root of the scene that is active when it is first needed; instances
// spawned without a parent are roots of that scene. If the scene goes, the kept instances go with it
// and the pools make new ones.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"

namespace engine {

class Engine;
class SceneObject;
class Template;

class ObjectPools final : public EngineService {
public:
    explicit ObjectPools(Engine& engine);
    ~ObjectPools() override;

    SceneObject* Spawn(const std::shared_ptr<Template>& source, SceneObject* parent = nullptr,
                       bool worldPositionStays = false);
    SceneObject* Spawn(const std::shared_ptr<Template>& source, const Vec3& position, const Quat& rotation,
                       SceneObject* parent = nullptr);
    // The root's component T of a spawned instance (null when the root has none).
    template <class T, class... Args>
    T* Spawn(const std::shared_ptr<Template>& source, Args&&... args);

    bool Despawn(SceneObject* instance, double delaySeconds = 0);
    // Makes instances up front so that the first spawns reuse them.
    void Prewarm(const std::shared_ptr<Template>& source, int count);

    bool IsSpawned(const SceneObject* instance) const;
    // Instances kept for reuse of one template, and instances out across all pools.
    size_t IdleCount(const Template& source) const;
    size_t SpawnedCount() const { return spawnedCount_; }

private:
    friend class PooledObject;
    struct Pool {
        std::shared_ptr<Template> source;
        std::vector<Ref<SceneObject>> idle;
    };
    Pool& PoolOf(const std::shared_ptr<Template>& source);
    SceneObject* TakeIdle(Pool& pool);
    SceneObject* Make(Pool& pool, SceneObject* parent, bool worldPositionStays);
    void Finish(SceneObject& instance);
    void PutAway(SceneObject& instance);
    SceneObject& Container();
    void RunDelayed();

    Engine& engine_;
    int hook_ = 0;
    std::unordered_map<const Template*, Pool> pools_;
    Ref<SceneObject> container_;
    std::vector<Ref<SceneObject>> delayed_;
    std::vector<Ref<SceneObject>> delayedScratch_;
    size_t spawnedCount_ = 0;
};

template <class T, class... Args>
T* ObjectPools::Spawn(const std::shared_ptr<Template>& source, Args&&... args) {
    SceneObject* instance = Spawn(source, std::forward<Args>(args)...);
    return instance ? instance->template GetComponent<T>() : nullptr;
}

}  // namespace engine
