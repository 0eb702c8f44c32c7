#include "gameplay/road/RoadSurface.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace TolvarGames::GamePlay::Road {

std::vector<engine::Vec3> RoadSurface::CentreLine() const {
    const engine::Spline* path = spline ? spline.Get() : GetComponentInParent<engine::Spline>();
    std::vector<engine::Vec3> points;
    if (!path || path->Points().size() < 2) return points;
    const float length = path->Length();
    // At least one segment; a silly segment length is bounded so a long road stays a sane mesh.
    const float step = std::max(segmentLength, 0.05f);
    const int segments = std::clamp(static_cast<int>(std::ceil(length / step)), 1, 4096);
    points.reserve(static_cast<size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i)
        points.push_back(GetTransform()->InverseTransformPoint(
            path->Evaluate(static_cast<double>(i) / segments).position));
    return points;
}

void RoadSurface::OnEnable() {
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) {
        engine::Log::Error("RoadSurface on " + Name() + " needs a MeshFilter");
        return;
    }
    const std::vector<engine::Vec3> points = CentreLine();
    if (points.empty())
        engine::Log::Error("RoadSurface on " + Name() + " has no spline to lay the road along");
    filter->SetMesh(engine::Mesh::Ribbon(points, width));
}

}  // namespace TolvarGames::GamePlay::Road
