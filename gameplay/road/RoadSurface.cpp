#include "gameplay/road/RoadSurface.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace TolvarGames::GamePlay::Road {

const engine::Spline* RoadSurface::Path() const {
    const engine::Spline* path = spline ? spline.Get() : GetComponentInParent<engine::Spline>();
    return path && path->Points().size() >= 2 ? path : nullptr;
}

int RoadSurface::SegmentCount(const engine::Spline& path) const {
    // At least one segment; a silly segment length is bounded so a long road stays a sane mesh.
    const float step = std::max(segmentLength, 0.05f);
    return std::clamp(static_cast<int>(std::ceil(path.Length() / step)), 1, 4096);
}

std::shared_ptr<engine::Mesh> RoadSurface::BuildMesh() const {
    auto mesh = std::make_shared<engine::Mesh>();
    const engine::Spline* path = Path();
    if (!path) return mesh;
    const engine::Transform& space = *GetTransform();
    const int segments = SegmentCount(*path);
    const float half = width * 0.5f;
    mesh->positions.reserve(2 * (static_cast<size_t>(segments) + 1));
    mesh->normals.reserve(mesh->positions.capacity());
    for (int i = 0; i <= segments; ++i) {
        // The spline's frame, not the direction between samples: that one turns a little short of
        // the end tangent on a bend and would leave a wedge open at the joint to the next part.
        const engine::SplineSample frame = path->Evaluate(static_cast<double>(i) / segments);
        const engine::Vec3 centre = space.InverseTransformPoint(frame.position);
        const engine::Vec3 right = glm::normalize(space.InverseTransformDirection(frame.right));
        const engine::Vec3 up = glm::normalize(space.InverseTransformDirection(frame.up));
        mesh->positions.push_back(centre - right * half);
        mesh->positions.push_back(centre + right * half);
        mesh->normals.push_back(up);
        mesh->normals.push_back(up);
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
        const uint32_t a = i * 2;
        mesh->indices.insert(mesh->indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    return mesh;
}

void RoadSurface::OnEnable() {
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) {
        engine::Log::Error("RoadSurface on " + Name() + " needs a MeshFilter");
        return;
    }
    if (!Path()) engine::Log::Error("RoadSurface on " + Name() + " has no spline to lay the road along");
    filter->SetMesh(BuildMesh());
}

}  // namespace TolvarGames::GamePlay::Road
