#include "engine/render/MeshRecipe.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

std::shared_ptr<Mesh> MeshRecipe::Build() const {
    std::shared_ptr<Mesh> mesh;
    switch (primitive) {
        case MeshPrimitive::Box:
            mesh = Mesh::Box(size);
            break;
        case MeshPrimitive::Sphere:
            // A unit sphere scaled per axis, so that a size of [1, 2, 1] gives an ellipsoid.
            mesh = Mesh::Sphere(0.5f);
            for (Vec3& p : mesh->positions) p *= size;
            for (Vec3& n : mesh->normals) n = glm::normalize(n / size);
            break;
        case MeshPrimitive::Capsule:
            mesh = Mesh::Capsule(size.x * 0.5f, size.y);
            break;
        case MeshPrimitive::Cylinder:
            mesh = Mesh::Cylinder(size.x * 0.5f, size.y);
            break;
        case MeshPrimitive::Plane:
            mesh = Mesh::Plane(size.x, size.z);
            break;
    }
    if (inflate != 0) mesh->AddInflateShape("Inflate", inflate);
    return mesh;
}

}  // namespace engine
