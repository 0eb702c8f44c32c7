#pragma once
namespace engine {
// Components of a pooled instance that implement this hear when the instance is taken from its pool
// (after it is active and placed; also the first time, when it is made) and when it goes back
// (while it is still active, before it is put away).
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void OnSpawned() {}
    virtual void OnDespawned() {}
};
}  // namespace engine
