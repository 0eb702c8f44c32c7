/*
 * Keeps the renderer listed in the RenderRegistry while it is enabled, and works out one box
 * around all its instances when they are set.
 */
#include "engine/render/InstancedMeshRenderer.h"

#include <glm/common.hpp>

#include "engine/core/Engine.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void InstancedMeshRenderer::OnEnable() {
    RenderRegistry::Add(Engine::Current().Service<RenderRegistry>().instancedRenderers, this);
}

void InstancedMeshRenderer::OnDisable() {
    // Looks the registry up without requiring it, so disabling does nothing when there is none.
    if (auto* registry = Engine::Current().FindService<RenderRegistry>())
        RenderRegistry::Remove(registry->instancedRenderers, this);
}

void InstancedMeshRenderer::SetInstances(std::vector<Instance> instances) {
    instances_ = std::move(instances);
    // Raised before the early return, so emptying the set also counts as a change.
    ++version_;
    low_ = high_ = Vec3(0);
    if (!mesh_ || mesh_->positions.empty() || instances_.empty()) return;
    Vec3 meshLow = mesh_->positions[0], meshHigh = meshLow;
    for (const Vec3& p : mesh_->positions) {
        meshLow = glm::min(meshLow, p);
        meshHigh = glm::max(meshHigh, p);
    }
    const Vec3 meshCentre = (meshLow + meshHigh) * 0.5f, half = (meshHigh - meshLow) * 0.5f;
    bool first = true;
    for (const Instance& instance : instances_) {
        // Each axis of the turned box takes the absolute share of every mesh axis.
        const Vec3 centre = Vec3(instance.transform * Vec4(meshCentre, 1));
        Vec3 extent(0);
        // A mesh with half sizes (1, 2, 3) turned a quarter about Y gets extent (3, 2, 1); the
        // absolute values keep negative axes from shrinking the box.
        for (int axis = 0; axis < 3; ++axis) extent += glm::abs(Vec3(instance.transform[axis])) * half[axis];
        low_ = first ? centre - extent : glm::min(low_, centre - extent);
        high_ = first ? centre + extent : glm::max(high_, centre + extent);
        first = false;
    }
}

}  // namespace engine
