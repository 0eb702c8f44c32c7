#include "engine/render/MeshRecipe.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

int MeshRecipe::RoundSegments(float radius) {
    // A polygon of n sides strays from its circle by about r·π²/(2n²); keeping that stray the same
    // as 24 sides give a radius of 0.5 needs n = π·√(r / 0.0086) ≈ 34·√r. Small figures (limbs of a
    // few centimetres) then take a third of the triangles or fewer and look as round as before.
    // An even count, so the widest points across lie on the polygon.
    const int wanted = 2 * static_cast<int>(std::ceil(17.0f * std::sqrt(std::max(radius, 0.0f))));
    return std::clamp(wanted, kFewestSegments, kMostSegments);
}

std::shared_ptr<Mesh> MeshRecipe::Build() const {
    std::shared_ptr<Mesh> mesh;
    // A mesh that inflates is cut for the size it swells to.
    const float grown = std::max(inflate, 0.0f);
    switch (primitive) {
        case MeshPrimitive::Box:
            mesh = Mesh::Box(size);
            break;
        case MeshPrimitive::Sphere: {
            // A unit sphere scaled per axis, so that a size of [1, 2, 1] gives an ellipsoid; its
            // longest axis sets how finely it is cut.
            const int segments = RoundSegments(std::max({size.x, size.y, size.z}) * 0.5f + grown);
            mesh = Mesh::Sphere(0.5f, segments, std::max(4, segments / 3 * 2));  // even: a ring on the equator
            for (Vec3& p : mesh->positions) p *= size;
            for (Vec3& n : mesh->normals) n = glm::normalize(n / size);
            break;
        }
        case MeshPrimitive::Capsule: {
            const int segments = RoundSegments(size.x * 0.5f + grown);
            mesh = Mesh::Capsule(size.x * 0.5f, size.y, segments, std::max(3, segments / 3));
            break;
        }
        case MeshPrimitive::Cylinder:
            mesh = Mesh::Cylinder(size.x * 0.5f, size.y, RoundSegments(size.x * 0.5f + grown));
            break;
        case MeshPrimitive::Plane:
            mesh = Mesh::Plane(size.x, size.z);
            break;
        case MeshPrimitive::Cone:
            mesh = Mesh::Cone(size.x * 0.5f, size.y, RoundSegments(size.x * 0.5f + grown));
            break;
    }
    if (inflate != 0) mesh->AddInflateShape("Inflate", inflate);
    return mesh;
}

}  // namespace engine
