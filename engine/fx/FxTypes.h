#pragma once
namespace engine {
// Registers the effect component types ("Engine.ParticleEffect"). Idempotent.
void RegisterFxTypes();
}  // namespace engine
