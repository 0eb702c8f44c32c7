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

namespace {

// Appends `part`'s triangles to `into`.
void Append(engine::Mesh& into, const engine::Mesh& part) {
    const auto first = static_cast<uint32_t>(into.positions.size());
    into.positions.insert(into.positions.end(), part.positions.begin(), part.positions.end());
    into.normals.insert(into.normals.end(), part.normals.begin(), part.normals.end());
    for (uint32_t index : part.indices) into.indices.push_back(first + index);
}

}  // namespace

const std::vector<PropPiece>& PropRecipe::Pieces() const {
    if (!pieces_.empty()) return pieces_;
    for (const PropPart& part : parts) {
        const auto alike = std::find_if(pieces_.begin(), pieces_.end(), [&](const PropPiece& piece) {
            return piece.colour == part.colour && piece.tinted == part.tinted && piece.emissive == part.emissive;
        });
        if (alike == pieces_.end())
            pieces_.push_back({part.Build(), part.colour, part.tinted, part.emissive});
        else
            Append(*alike->mesh, *part.Build());
    }
    return pieces_;
}

float PropRecipe::Footprint() const {
    float reach = 0;
    for (const PropPiece& piece : Pieces())
        for (const engine::Vec3& p : piece.mesh->positions) reach = std::max(reach, std::hypot(p.x, p.z));
    return reach;
}

float PropRecipe::Size() const {
    float height = 0;
    for (const PropPiece& piece : Pieces())
        for (const engine::Vec3& p : piece.mesh->positions) height = std::max(height, p.y);
    return std::max(height, 2 * Footprint());
}

void PropRecipe::Check(engine::LoadContext& context) const {
    if (parts.empty()) context.FailAt("parts", "expected at least one part");
}

}  // namespace TolvarGames::GamePlay::Scenery
