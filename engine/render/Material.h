#pragma once
// The look of a mesh: a colour, lit by the scene's directional light and ambient, or emissive
// (glowing at full strength whatever the light, as lava does).
//   {"colour": "#ff6020", "emissive": true, "emission": 1.5}
#include "engine/content/Fields.h"
#include "engine/core/Types.h"

namespace engine {

struct Material {
    Rgba colour{1, 1, 1, 1};
    bool emissive = false;
    float emission = 1;  // brightness of an emissive material

    static void DeclareFields(FieldSet<Material>& fields) {
        fields.Optional("colour", &Material::colour)
            .Optional("emissive", &Material::emissive)
            .Optional("emission", &Material::emission);
    }
};

}  // namespace engine
