#pragma once
// Marks the root of an instance made by ObjectPools: which pool it belongs to and whether it is out.
#include "engine/core/Component.h"

namespace engine {

class Template;

class PooledObject final : public Component {
public:
    const Template* Source() const { return source_; }
    bool IsSpawned() const { return spawned_; }
    // An instance destroyed while out no longer counts as out.
    void OnDestroy() override;

private:
    friend class ObjectPools;
    const Template* source_ = nullptr;
    bool spawned_ = false;
    double despawnAt_ = -1;  // a pending delayed despawn, in game time
};

}  // namespace engine
