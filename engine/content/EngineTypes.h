#pragma once
namespace engine {
// Registers the engine's own component and asset types under their full names ("Engine.Transform").
// Idempotent; the engine calls it when it starts.
void RegisterEngineTypes();
}  // namespace engine
