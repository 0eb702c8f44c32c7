/*
 * Registers the particle effect type; the lookup first makes a repeat call return without
 * registering again.
 */
#include "engine/fx/FxTypes.h"

#include "engine/content/TypeRegistration.h"
#include "engine/fx/ParticleEffect.h"

namespace engine {

void RegisterFxTypes() {
    if (TypeRegistry::Find("Engine.ParticleEffect")) return;
    RegisterType<ParticleEffect>("Engine.ParticleEffect");
}

}  // namespace engine
