#pragma once
// Draws the mesh of the MeshFilter on the same scene object with a material.
//   {"type": "Engine.MeshRenderer", "fields": {"material": {"colour": "#40a040"}, "castShadows": true}}
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public Component {
public:
    Material material;
    bool castShadows = true;

    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(FieldSet<MeshRenderer>& fields) {
        fields.Optional("material", &MeshRenderer::material)
            .Optional("castShadows", &MeshRenderer::castShadows);
    }
};

}  // namespace engine
