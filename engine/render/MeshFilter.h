#pragma once
// Holds the mesh of its scene object, built from the authored recipe or set in code.
//   {"type": "Engine.MeshFilter", "fields": {"mesh": {"primitive": "Box", "size": [2, 1, 2]}}}
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/MeshRecipe.h"

namespace engine {

class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& GetMesh() {
        if (!mesh_) mesh_ = recipe.Build();
        return mesh_;
    }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    MeshRecipe recipe;

    static void DeclareFields(FieldSet<MeshFilter>& fields) { fields.Optional("mesh", &MeshFilter::recipe); }

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
