/*
 * Turns a mesh, its blend-shape weights and the bones' current placement into world-space
 * positions and normals. Deform drives the path: it binds if a new mesh or bone list has cleared
 * bound_, fills skin_ with one matrix per bone, and passes both to MorphAndSkin, which overwrites
 * positions_ and normals_. The mesh is built from the recipe on first need, so a call that goes
 * through GetMesh may create it.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

const std::shared_ptr<Mesh>& SkinnedMeshRenderer::GetMesh() {
    // Setting a null mesh brings the recipe's mesh back here on the next call.
    if (!mesh_) mesh_ = recipe_.Build();
    return mesh_;
}

void SkinnedMeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    // Bind poses and vertex weights were copied for the old mesh, so the next Deform has to bind
    // again. Blend-shape weights stay and apply by index to the new mesh.
    bound_ = false;
}

void SkinnedMeshRenderer::SetBones(std::vector<Ref<Transform>> bones) {
    bones_ = std::move(bones);
    bound_ = false;
}

int SkinnedMeshRenderer::BlendShapeCount() {
    return static_cast<int>(GetMesh()->blendShapes.size());
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    return index >= 0 && static_cast<size_t>(index) < weights_.size() ? weights_[static_cast<size_t>(index)]
                                                                      : 0;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= BlendShapeCount()) {
        Log::Warning("SkinnedMeshRenderer on " + Name() + ": no blend shape " + std::to_string(index));
        return;
    }
    // Grows only as far as needed: setting shape 2 on an empty list gives three entries, the first
    // two 0. Shapes past the end count as weight 0.
    if (weights_.size() <= static_cast<size_t>(index)) weights_.resize(static_cast<size_t>(index) + 1, 0);
    weights_[static_cast<size_t>(index)] = weight;
}

void SkinnedMeshRenderer::Bind() {
    const Mesh& mesh = *GetMesh();
    bound_ = true;
    bindPoses_ = mesh.bindPoses;
    boneWeights_ = mesh.boneWeights;
    if (bones_.empty()) return;
    const Mat4& rendererToWorld = GetTransform()->LocalToWorldMatrix();
    // The mesh's own bind poses are used only if there is one per bone. Otherwise each is made to
    // cancel the bone's present placement: bone world times bind pose gives rendererToWorld, so
    // the mesh starts undeformed.
    if (bindPoses_.size() != bones_.size()) {
        bindPoses_.clear();
        for (const auto& bone : bones_)
            bindPoses_.push_back(bone ? glm::inverse(bone->LocalToWorldMatrix()) * rendererToWorld : Mat4(1));
    }
    if (boneWeights_.size() != mesh.VertexCount()) {
        // Each vertex follows the bone nearest to it in the bind pose.
        std::vector<Vec3> bonePoints;
        // A bind pose leads from mesh space to bone space, so the translation column of its
        // inverse is the bone's origin in mesh space, where the vertices are measured too.
        for (const Mat4& bind : bindPoses_) bonePoints.push_back(Vec3(glm::inverse(bind)[3]));
        boneWeights_.assign(mesh.VertexCount(), BoneWeight{});
        for (size_t v = 0; v < mesh.VertexCount(); ++v) {
            uint32_t nearest = 0;
            float best = 1e30f;
            for (size_t b = 0; b < bonePoints.size(); ++b) {
                float d = glm::distance(mesh.positions[v], bonePoints[b]);
                // The strict comparison gives a vertex equally near two bones to the one listed
                // first.
                if (d < best) best = d, nearest = static_cast<uint32_t>(b);
            }
            boneWeights_[v].bone[0] = nearest;
        }
    }
}

void SkinnedMeshRenderer::Deform() {
    if (!bound_) Bind();
    const Mesh& mesh = *GetMesh();
    skin_.clear();
    if (bones_.empty()) {
        // Not skinned: the mesh moves with this object.
        skin_.push_back(GetTransform()->LocalToWorldMatrix());
        // Empty vertex weights make MorphAndSkin apply skin_[0] to the whole mesh.
        MorphAndSkin(mesh, weights_, skin_, {}, positions_, normals_);
        return;
    }
    // A missing bone still gets a matrix, so that the bone indices in the vertex weights keep
    // matching skin_.
    for (size_t b = 0; b < bones_.size(); ++b)
        skin_.push_back(bones_[b] ? bones_[b]->LocalToWorldMatrix() * bindPoses_[b]
                                  : GetTransform()->LocalToWorldMatrix());
    MorphAndSkin(mesh, weights_, skin_, boneWeights_, positions_, normals_);
}

void SkinnedMeshRenderer::MorphAndSkin(const Mesh& mesh, std::span<const float> weights,
                                       std::span<const Mat4> skin, std::span<const BoneWeight> boneWeights,
                                       std::vector<Vec3>& positions, std::vector<Vec3>& normals) {
    const size_t count = mesh.VertexCount();
    positions.assign(mesh.positions.begin(), mesh.positions.end());
    normals.assign(mesh.normals.begin(), mesh.normals.end());
    normals.resize(count, Vec3(0, 1, 0));
    for (size_t s = 0; s < mesh.blendShapes.size() && s < weights.size(); ++s) {
        // A weight of 50 adds half of each delta: an offset of 0.3 moves the vertex by 0.15.
        const float w = weights[s] / 100.0f;
        if (w == 0) continue;
        const BlendShape& shape = mesh.blendShapes[s];
        for (size_t v = 0; v < count && v < shape.positionDeltas.size(); ++v)
            positions[v] += shape.positionDeltas[v] * w;
        for (size_t v = 0; v < count && v < shape.normalDeltas.size(); ++v)
            normals[v] += shape.normalDeltas[v] * w;
    }
    if (skin.empty()) return;
    for (size_t v = 0; v < count; ++v) {
        // The weights are summed as they come, not normalised, so a vertex's weights must add up
        // to 1; a sum of 0.5 would pull it halfway to the world origin.
        Mat4 m(0.0f);
        if (boneWeights.size() == count) {
            const BoneWeight& bw = boneWeights[v];
            for (int i = 0; i < 4; ++i)
                if (bw.weight[i] != 0 && bw.bone[i] < skin.size()) m += skin[bw.bone[i]] * bw.weight[i];
        } else {
            m = skin[0];
        }
        positions[v] = Vec3(m * Vec4(positions[v], 1));
        Vec3 n = glm::mat3(m) * normals[v];
        float length = glm::length(n);
        // A normal that morphing or the matrix has shrunk to almost nothing becomes straight up
        // instead of being divided by zero.
        normals[v] = length > 1e-8f ? n / length : Vec3(0, 1, 0);
    }
}

void SkinnedMeshRenderer::OnEnable() {
    RenderRegistry::Add(Engine::Current().Service<RenderRegistry>().skinnedRenderers, this);
}
void SkinnedMeshRenderer::OnDisable() {
    if (auto* registry = Engine::Current().FindService<RenderRegistry>())
        RenderRegistry::Remove(registry->skinnedRenderers, this);
}

}  // namespace engine
