#pragma once
namespace engine {
// Registers the rendering component types ("Engine.Camera", "Engine.MeshRenderer", ...). Idempotent.
void RegisterRenderTypes();
}  // namespace engine
