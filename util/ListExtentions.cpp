/*
 * Holds the one generator that the random picks share and returns pooled instances through the
 * engine's pool service.
 */
#include "util/ListExtentions.h"

#include "engine/core/Engine.h"
#include "engine/pool/ObjectPools.h"

namespace TolvarGames::Utilities {

std::mt19937& ListExtentions::Random() {
    // Seeded from the random device once, on first use.
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

void ListExtentions::DespawnNow(engine::SceneObject* instance) {
    engine::Engine::Current().Service<engine::ObjectPools>().Despawn(instance);
}

}  // namespace TolvarGames::Utilities
