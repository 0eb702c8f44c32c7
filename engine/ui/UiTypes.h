#pragma once
namespace engine {
// Registers the UI component and asset types ("Engine.Canvas", "Engine.Image", ...). Idempotent.
void RegisterUiTypes();
}  // namespace engine
