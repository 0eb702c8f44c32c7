#pragma once
// An authored description of a primitive mesh:
//   {"primitive": "Sphere", "size": [1, 1, 1], "inflate": 0.3}
// `size` is the extent along each axis (a sphere of size [1, 1, 1] has radius 0.5; the capsule,
// cylinder and cone take their radius from x and their height from y). A non-zero `inflate` adds a blend
// shape "Inflate" that pushes the surface that far along its normals at weight 100. Round
// primitives are cut into fewer sides the smaller they are (RoundSegments).
#include <array>
#include <memory>
#include <string_view>

#include "engine/content/Fields.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class MeshPrimitive { Box, Sphere, Capsule, Cylinder, Plane, Cone };

template <>
struct EnumNames<MeshPrimitive> {
    static constexpr std::array values{std::pair{MeshPrimitive::Box, std::string_view("Box")},
                                       std::pair{MeshPrimitive::Sphere, std::string_view("Sphere")},
                                       std::pair{MeshPrimitive::Capsule, std::string_view("Capsule")},
                                       std::pair{MeshPrimitive::Cylinder, std::string_view("Cylinder")},
                                       std::pair{MeshPrimitive::Plane, std::string_view("Plane")},
                                       std::pair{MeshPrimitive::Cone, std::string_view("Cone")}};
};

struct MeshRecipe {
    MeshPrimitive primitive = MeshPrimitive::Box;
    Vec3 size{1, 1, 1};
    float inflate = 0;

    std::shared_ptr<Mesh> Build() const;

    // How many sides a round primitive of this radius is cut into: fewer for small ones, so a
    // figure of small parts costs the rasteriser a fraction of the triangles and looks as round.
    static int RoundSegments(float radius);
    static constexpr int kFewestSegments = 8, kMostSegments = 24;

    static void DeclareFields(FieldSet<MeshRecipe>& fields) {
        fields.Required("primitive", &MeshRecipe::primitive)
            .Optional("size", &MeshRecipe::size)
            .Optional("inflate", &MeshRecipe::inflate);
    }
};

}  // namespace engine
