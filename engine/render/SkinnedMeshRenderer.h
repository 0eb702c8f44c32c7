#pragma once
// Draws a mesh deformed on the CPU: blend shapes first (weights are percentages, 100 reaches the
// shape's full offset; values outside 0..100 extrapolate), then skinning by the bones' current world
// transforms. The result is in world space and is what the renderer draws.
//
// A mesh without its own bind data is bound when first deformed: the bind poses are the bones'
// placement relative to this renderer at that moment, and each vertex follows its nearest bone.
//   {"type": "Engine.SkinnedMeshRenderer", "fields": {"mesh": {"primitive": "Sphere", "inflate": 0.3},
//    "bones": ["Root", "Root/Top"], "blendShapeWeights": [0], "material": {"colour": "#ff80c0"}}}
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRecipe.h"

namespace engine {

class SkinnedMeshRenderer : public Component {
public:
    Material material;
    bool castShadows = true;

    const std::shared_ptr<Mesh>& GetMesh();
    void SetMesh(std::shared_ptr<Mesh> mesh);
    const std::vector<Ref<Transform>>& Bones() const { return bones_; }
    void SetBones(std::vector<Ref<Transform>> bones);

    int BlendShapeCount();
    float GetBlendShapeWeight(int index) const;
    // Out-of-range indices log a warning and change nothing.
    void SetBlendShapeWeight(int index, float weight);

    // Morphs and skins the mesh as it stands now; the spans stay valid until the next call.
    void Deform();
    std::span<const Vec3> DeformedPositions() const { return positions_; }
    std::span<const Vec3> DeformedNormals() const { return normals_; }

    // The math itself: base mesh, blend-shape weights in percent, one skinning matrix per bone
    // (bone world matrix times bind pose), per-vertex weights; `skin` empty means no skinning.
    static void MorphAndSkin(const Mesh& mesh, std::span<const float> weights, std::span<const Mat4> skin,
                             std::span<const BoneWeight> boneWeights, std::vector<Vec3>& positions,
                             std::vector<Vec3>& normals);

    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(FieldSet<SkinnedMeshRenderer>& fields) {
        fields.Optional("mesh", &SkinnedMeshRenderer::recipe_)
            .Optional("bones", &SkinnedMeshRenderer::bones_)
            .Optional("blendShapeWeights", &SkinnedMeshRenderer::weights_)
            .Optional("material", &SkinnedMeshRenderer::material)
            .Optional("castShadows", &SkinnedMeshRenderer::castShadows);
    }

private:
    void Bind();

    MeshRecipe recipe_{MeshPrimitive::Sphere};
    std::shared_ptr<Mesh> mesh_;
    std::vector<Ref<Transform>> bones_;
    std::vector<float> weights_;
    bool bound_ = false;
    std::vector<Mat4> bindPoses_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<Mat4> skin_;
    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
};

}  // namespace engine
