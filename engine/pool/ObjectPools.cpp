/*
 * Reuses instances of templates instead of making and destroying them. Spawn takes an idle
 * instance or instantiates one, and Finish marks it as spawned and tells its components. Despawn
 * either calls PutAway at once or records a due time that RunDelayed checks at each frame start.
 * The PooledObject on each instance's root ties it to its pool and holds its state, while
 * spawnedCount_ follows that state through Finish, PutAway and OnDestroy.
 */
#include "engine/pool/ObjectPools.h"

#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/pool/IPoolable.h"
#include "engine/pool/PooledObject.h"

namespace engine {
namespace {

void Tell(SceneObject& instance, void (IPoolable::*callback)()) {
    // The poolables are listed before the calls (a call may change the hierarchy), in a list kept
    // for the next spawn; a call that spawns or despawns another instance takes a list of its own.
    thread_local std::vector<std::vector<IPoolable*>> spare;
    std::vector<IPoolable*> poolables;
    if (!spare.empty()) {
        poolables = std::move(spare.back());
        spare.pop_back();
    }
    instance.ForEachInHierarchy([&](SceneObject& object) {
        for (size_t i = 0; i < object.ComponentCount(); ++i)
            if (auto* poolable = dynamic_cast<IPoolable*>(object.GetComponentAt(i))) poolables.push_back(poolable);
    });
    for (IPoolable* poolable : poolables) (poolable->*callback)();
    // Clearing keeps the capacity, so the next call can fill the list without allocating.
    poolables.clear();
    spare.push_back(std::move(poolables));
}

}  // namespace

ObjectPools::ObjectPools(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddFrameHook(FramePhase::FrameStart, [this] { RunDelayed(); });
}

ObjectPools::~ObjectPools() {
    // The hook's lambda holds this, so it must not outlive the pools.
    engine_.RemoveFrameHook(hook_);
}

ObjectPools::Pool& ObjectPools::PoolOf(const std::shared_ptr<Template>& source) {
    // Pools are keyed by the template's address. Holding the template in the pool keeps it alive,
    // so another template cannot turn up at the same address.
    Pool& pool = pools_[source.get()];
    if (!pool.source) pool.source = source;
    return pool;
}

SceneObject& ObjectPools::Container() {
    if (SceneObject* container = container_.Get()) return *container;
    SceneObject* container = SceneObject::Create("Pools");
    container_ = container;
    return *container;
}

// Hands out the instance put away last. Entries whose instance has been destroyed are dropped on
// the way; null means the caller must make a new one.
SceneObject* ObjectPools::TakeIdle(Pool& pool) {
    while (!pool.idle.empty()) {
        SceneObject* instance = pool.idle.back().Get();
        pool.idle.pop_back();
        if (instance && !instance->IsBeingDestroyed()) return instance;
    }
    return nullptr;
}

// The new instance carries its mark but does not count as spawned until Finish, which lets Prewarm
// use this too.
SceneObject* ObjectPools::Make(Pool& pool, SceneObject* parent, bool worldPositionStays) {
    SceneObject* instance = engine_.Instantiate(*pool.source, parent, worldPositionStays);
    if (!instance) return nullptr;
    auto* mark = instance->AddComponent<PooledObject>();
    mark->source_ = pool.source.get();
    return instance;
}

SceneObject* ObjectPools::Spawn(const std::shared_ptr<Template>& source, SceneObject* parent,
                                bool worldPositionStays) {
    if (!source) {
        Log::Error("Spawn: no template");
        return nullptr;
    }
    Pool& pool = PoolOf(source);
    SceneObject* instance = TakeIdle(pool);
    if (!instance) {
        instance = Make(pool, parent, worldPositionStays);
    } else {
        // A reused instance gets the root pose and active state of the template again. Anything
        // else it changed in its last use is left as it is, for OnSpawned to reset.
        const Blueprint::Node& node = source->GetBlueprint().Nodes().front();
        Transform& t = *instance->GetTransform();
        instance->SetParent(parent, false);
        if (parent && worldPositionStays) {
            // The template's root pose is read as world values here and as local values below.
            // With position (0, 1, 0) under an unrotated, unscaled parent at (5, 0, 0), the
            // instance lands at world (0, 1, 0) here, but at (5, 1, 0) there.
            t.SetWorldValues(node.position, node.rotation, node.scale);
        } else {
            t.SetLocalScale(node.scale);
            t.SetLocalRotation(node.rotation);
            t.SetLocalPosition(node.position);
        }
        // Activated only once it is placed, so components being enabled see the final pose.
        instance->SetActive(node.active);
    }
    if (instance) Finish(*instance);
    return instance;
}

SceneObject* ObjectPools::Spawn(const std::shared_ptr<Template>& source, const Vec3& position,
                                const Quat& rotation, SceneObject* parent) {
    if (!source) {
        Log::Error("Spawn: no template");
        return nullptr;
    }
    Pool& pool = PoolOf(source);
    SceneObject* instance = TakeIdle(pool);
    if (!instance) {
        instance = engine_.Instantiate(*source, position, rotation, parent);
        if (instance) instance->AddComponent<PooledObject>()->source_ = source.get();
    } else {
        // The caller's position and rotation replace the template's; only scale and active state
        // come from its root node.
        const Blueprint::Node& node = source->GetBlueprint().Nodes().front();
        instance->SetParent(parent, false);
        instance->GetTransform()->SetLocalScale(node.scale);
        instance->GetTransform()->SetPositionAndRotation(position, rotation);
        instance->SetActive(node.active);
    }
    if (instance) Finish(*instance);
    return instance;
}

void ObjectPools::Finish(SceneObject& instance) {
    auto* mark = instance.GetComponent<PooledObject>();
    // The mark is set before the callbacks, so an OnSpawned that calls Despawn finds a spawned
    // instance.
    mark->spawned_ = true;
    mark->despawnAt_ = -1;
    ++spawnedCount_;
    Tell(instance, &IPoolable::OnSpawned);
}

// Returns true when the instance was put away or scheduled, and false when it was null, being
// destroyed, not pooled or already back.
bool ObjectPools::Despawn(SceneObject* instance, double delaySeconds) {
    if (!instance || instance->IsBeingDestroyed()) return false;
    auto* mark = instance->GetComponent<PooledObject>();
    if (!mark) {
        Log::Warning("Despawn: '" + instance->Name() +
                     "' was not spawned from a pool; destroying it instead");
        engine_.Destroy(instance);
        return false;
    }
    if (!mark->spawned_) {
        Log::Warning("Despawn: '" + instance->Name() + "' is already back in its pool");
        return false;
    }
    if (delaySeconds > 0) {
        // A due time of 0 or more means the instance is already queued, so a further call only
        // moves the time: a delay of 2 at time 10 sets 12, and a delay of 5 at time 11 moves it to
        // 16.
        if (mark->despawnAt_ < 0) delayed_.emplace_back(instance);
        mark->despawnAt_ = engine_.GetTime().GameTime() + delaySeconds;
        return true;
    }
    PutAway(*instance);
    return true;
}

void ObjectPools::PutAway(SceneObject& instance) {
    auto* mark = instance.GetComponent<PooledObject>();
    Tell(instance, &IPoolable::OnDespawned);
    // A callback may have destroyed it or spawned it anew.
    if (instance.IsBeingDestroyed() || !mark->spawned_) return;
    mark->spawned_ = false;
    // Also cancels a pending delayed despawn; RunDelayed then drops the leftover entry.
    mark->despawnAt_ = -1;
    --spawnedCount_;
    instance.SetActive(false);
    instance.SetParent(&Container(), false);
    auto it = pools_.find(mark->source_);
    if (it != pools_.end()) it->second.idle.emplace_back(&instance);
}

void ObjectPools::RunDelayed() {
    if (delayed_.empty()) return;
    const double now = engine_.GetTime().GameTime();
    // The callbacks run by PutAway may schedule more despawns. Those go into delayed_, not into
    // the list being walked, and entries not yet due are added back there.
    delayedScratch_.swap(delayed_);
    for (auto& entry : delayedScratch_) {
        SceneObject* instance = entry.Get();
        if (!instance) continue;
        auto* mark = instance->GetComponent<PooledObject>();
        if (!mark->spawned_ || mark->despawnAt_ < 0) continue;  // despawned meanwhile
        // The due time is a sum of doubles and may land just above the intended value (0.1 + 0.2
        // exceeds 0.3); the tolerance keeps that from costing an extra frame.
        if (now + 1e-9 >= mark->despawnAt_)
            PutAway(*instance);
        else
            delayed_.push_back(entry);
    }
    delayedScratch_.clear();
}

// Adds count instances to whatever is already idle. They are neither counted as spawned nor told
// OnSpawned, and the first failure ends the loop.
void ObjectPools::Prewarm(const std::shared_ptr<Template>& source, int count) {
    if (!source) return;
    Pool& pool = PoolOf(source);
    for (int i = 0; i < count; ++i) {
        SceneObject* instance = Make(pool, &Container(), false);
        if (!instance) return;
        instance->SetActive(false);
        pool.idle.emplace_back(instance);
    }
}

// Covers an instance destroyed while in use. One lying idle was already subtracted by PutAway,
// hence the early return; the service may be gone by now, hence the null check.
void PooledObject::OnDestroy() {
    if (!spawned_) return;
    spawned_ = false;
    if (auto* pools = Engine::Current().FindService<ObjectPools>()) --pools->spawnedCount_;
}

bool ObjectPools::IsSpawned(const SceneObject* instance) const {
    auto* mark = instance ? instance->GetComponent<PooledObject>() : nullptr;
    return mark && mark->spawned_;
}

size_t ObjectPools::IdleCount(const Template& source) const {
    auto it = pools_.find(&source);
    if (it == pools_.end()) return 0;
    size_t count = 0;
    // Destroyed instances stay in the list until TakeIdle meets them, so they are skipped here
    // rather than counted.
    for (const auto& instance : it->second.idle) count += instance ? 1 : 0;
    return count;
}

}  // namespace engine
