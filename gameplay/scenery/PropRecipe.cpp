/*
 * Turns a list of coloured primitives into meshes, merged so that parts with the same look share
 * one. BuildPieces has each part build its mesh in the prop's space and appends the triangles
 * worth drawing to the matching piece. Pieces and FarPieces keep the full and coarse results once
 * built, so `parts` has to be settled before the first call. Footprint and Size measure the full
 * pieces and so may trigger that build themselves.
 */
#include "gameplay/scenery/PropRecipe.h"

#include <algorithm>
#include <cmath>

namespace TolvarGames::GamePlay::Scenery {

std::shared_ptr<engine::Mesh> PropPart::Build(bool coarse) const {
    using engine::Mesh;
    std::shared_ptr<Mesh> mesh;
    const int segments = coarse ? CoarseSegments(this->segments) : this->segments;
    switch (primitive) {
        case engine::MeshPrimitive::Box:
            mesh = Mesh::Box(size);
            break;
        case engine::MeshPrimitive::Sphere:
            mesh = Mesh::Sphere(0.5f, segments, std::max(3, segments / 2));
            for (engine::Vec3& p : mesh->positions) p *= size;
            // Dividing by the size keeps normals square to the stretched surface: for size (2, 1,
            // 2) the normal (0.71, 0.71, 0) becomes (0.45, 0.89, 0). No component of the size may
            // be zero.
            for (engine::Vec3& n : mesh->normals) n = glm::normalize(n / size);
            break;
        case engine::MeshPrimitive::Capsule:
            mesh = Mesh::Capsule(size.x * 0.5f, size.y, segments, coarse ? 1 : std::max(2, segments / 4));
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

// Appends `part`'s triangles to `into`, leaving out those with no area (where a round part's
// sides close in on its poles) and those wholly under the prop's foot (a dune's buried half, which
// the ground hides but the rasteriser would shade first): each would cost set-up and pixels for
// nothing seen.
void Append(engine::Mesh& into, const engine::Mesh& part) {
    constexpr uint32_t kUnused = ~0u;
    std::vector<uint32_t> moved(part.positions.size(), kUnused);  // where each kept vertex went
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const engine::Vec3& a = part.positions[part.indices[i]];
        const engine::Vec3& b = part.positions[part.indices[i + 1]];
        const engine::Vec3& c = part.positions[part.indices[i + 2]];
        // The cross product's length is twice the area. Heights count from the foot at y = 0:
        // corners at -1, -0.5 and 0 drop the triangle, while -1, -0.5 and 0.2 keep it whole.
        if (glm::length(glm::cross(b - a, c - a)) < 1e-10f || std::max({a.y, b.y, c.y}) <= 0) continue;
        for (size_t k = i; k < i + 3; ++k) {
            uint32_t& to = moved[part.indices[k]];
            // A vertex is copied at its first use by a kept triangle and shared after that, so
            // vertices used only by dropped triangles never reach the piece or its measurements.
            if (to == kUnused) {
                to = static_cast<uint32_t>(into.positions.size());
                into.positions.push_back(part.positions[part.indices[k]]);
                into.normals.push_back(part.normals[part.indices[k]]);
            }
            into.indices.push_back(to);
        }
    }
}

}  // namespace

std::vector<PropPiece> PropRecipe::BuildPieces(bool coarse) const {
    std::vector<PropPiece> pieces;
    for (const PropPart& part : parts) {
        const auto alike = std::find_if(pieces.begin(), pieces.end(), [&](const PropPiece& piece) {
            return piece.colour == part.colour && piece.tinted == part.tinted && piece.emissive == part.emissive;
        });
        if (alike == pieces.end()) {
            pieces.push_back({std::make_shared<engine::Mesh>(), part.colour, part.tinted, part.emissive});
            Append(*pieces.back().mesh, *part.Build(coarse));
        } else {
            Append(*alike->mesh, *part.Build(coarse));
        }
    }
    return pieces;
}

const std::vector<PropPiece>& PropRecipe::Pieces() const {
    if (pieces_.empty()) pieces_ = BuildPieces(false);
    return pieces_;
}

const std::vector<PropPiece>& PropRecipe::FarPieces() const {
    if (farPieces_.empty()) farPieces_ = BuildPieces(true);
    return farPieces_;
}

// Measured from the prop's origin, not its middle: a vertex at (3, 5, 4) reaches 5.
float PropRecipe::Footprint() const {
    float reach = 0;
    for (const PropPiece& piece : Pieces())
        for (const engine::Vec3& p : piece.mesh->positions) reach = std::max(reach, std::hypot(p.x, p.z));
    return reach;
}

// The larger of the height above the foot and the footprint's diameter: height 3 and reach 2 give
// 4.
float PropRecipe::Size() const {
    float height = 0;
    for (const PropPiece& piece : Pieces())
        for (const engine::Vec3& p : piece.mesh->positions) height = std::max(height, p.y);
    return std::max(height, 2 * Footprint());
}

// Without parts the cached lists would stay empty and be rebuilt on every call, and the prop would
// measure 0.
void PropRecipe::Check(engine::LoadContext& context) const {
    if (parts.empty()) context.FailAt("parts", "expected at least one part");
}

}  // namespace TolvarGames::GamePlay::Scenery
