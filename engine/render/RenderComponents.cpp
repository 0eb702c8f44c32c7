// Sign-in and sign-out of the small render components with the registry.
#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {
// Used when enabling, which needs a list to join, so the result is a reference that callers do not
// test.
RenderRegistry& Registry() {
    return Engine::Current().Service<RenderRegistry>();
}
// Can be null, so each OnDisable tests it first; without a registry there is no list to leave.
RenderRegistry* ExistingRegistry() {
    return Engine::Current().FindService<RenderRegistry>();
}
}  // namespace

void MeshRenderer::OnEnable() {
    RenderRegistry::Add(Registry().meshRenderers, this);
}
void MeshRenderer::OnDisable() {
    if (auto* registry = ExistingRegistry()) RenderRegistry::Remove(registry->meshRenderers, this);
}
void Light::OnEnable() {
    RenderRegistry::Add(Registry().lights, this);
}
void Light::OnDisable() {
    if (auto* registry = ExistingRegistry()) RenderRegistry::Remove(registry->lights, this);
}
// Add skips a pointer already listed, so enabling twice keeps its earlier place, which matters
// where the first entry counts.
void RenderSettings::OnEnable() {
    RenderRegistry::Add(Registry().settings, this);
}
void RenderSettings::OnDisable() {
    if (auto* registry = ExistingRegistry()) RenderRegistry::Remove(registry->settings, this);
}

}  // namespace engine
