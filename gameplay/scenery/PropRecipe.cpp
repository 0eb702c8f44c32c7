#include "gameplay/scenery/PropRecipe.h"

#include <algorithm>
#include <cmath>

namespace TolvarGames::GamePlay::Scenery {

std::shared_ptr<engine::Mesh> PropPart::Build() const {
    using engine::Mesh;
    std::shared_ptr<Mesh> mesh;
    switch (primitive) {
        case engine::MeshPrimitive::Box:
            mesh = Mesh::Box(size);
            break;
        case engine::MeshPrimitive::Sphere:
            mesh = Mesh::Sphere(0.5f, segments, std::max(3, segments / 2));
            for (engine::Vec3& p : mesh->positions) p *= size;
            for (engine::Vec3& n : mesh->normals) n = glm::normalize(n / size);
            break;
        case engine::MeshPrimitive::Capsule:
            mesh = Mesh::Capsule(size.x * 0.5f, size.y, segments, std::max(2, segments / 4));
            break;
        case engine::MeshPrimitive::Cylinder:
            mesh = Mesh::Cylinder(size.x * 0.5f, size.y, segments);
            break;
        case engine::MeshPrimitive::Cone:
            mesh = Mesh::Cone(size.x * 0.5f, size.y, segments);
            break;
        case engine::MeshPrimitive::Plane:
            mesh = Mesh::Plane(size.x, size.z);
            break;
    }
    for (engine::Vec3& p : mesh->positions) p = position + rotation * p;
    for (engine::Vec3& n : mesh->normals) n = rotation * n;
    return mesh;
}

const std::vector<std::shared_ptr<engine::Mesh>>& PropRecipe::Meshes() const {
    if (meshes_.empty())
        for (const PropPart& part : parts) meshes_.push_back(part.Build());
    return meshes_;
}

float PropRecipe::Footprint() const {
    float reach = 0;
    for (const auto& mesh : Meshes())
        for (const engine::Vec3& p : mesh->positions) reach = std::max(reach, std::hypot(p.x, p.z));
    return reach;
}

void PropRecipe::Check(engine::LoadContext& context) const {
    if (parts.empty()) context.FailAt("parts", "expected at least one part");
}

}  // namespace TolvarGames::GamePlay::Scenery
