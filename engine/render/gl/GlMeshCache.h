#pragma once
// The GPU copies of the meshes the scene draws, and this frame's list of what to draw. Static
// meshes are uploaded once per version (shared by every renderer of the mesh), skinned meshes
// deformed and uploaded once a frame, and the instances of an instanced mesh renderer into a
// buffer of its own when they change. Buffers only grow; those of meshes and renderers that went
// away are released at the end of the frame. Needs a current GL context.
#include <cstdint>
#include <limits>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/gl/GlApi.h"

namespace engine {

class InstancedMeshRenderer;
class Mesh;
class RenderRegistry;
struct Material;

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    Vec3 low{0}, high{0};  // box around the uploaded vertices, in mesh space
    float radius = 0;      // of the sphere around the box's centre that holds them
    uint64_t version = 0;
    size_t vertexCapacity = 0;
    bool used = false;
};

// The instances of an instanced mesh renderer, drawn with its mesh's vertex and index buffers.
struct GpuInstances {
    GLuint vao = 0, instanceVbo = 0;
    GLuint meshVbo = 0;  // the mesh buffer the vertex array reads (a mesh uploaded anew may move)
    GLuint farVao = 0, farMeshVbo = 0;  // the same over the renderer's far mesh, when it has one
    GLsizei count = 0;
    uint64_t version = 0;
    size_t capacity = 0;
    bool used = false;
};

// One mesh (or all the instances of an instanced renderer) to draw this frame.
struct GlDrawItem {
    GpuMesh* gpu;
    const Material* material;
    Mat4 model;
    bool castShadows;
    Vec3 centre;  // bounding sphere in world space
    float radius;
    Vec3 low, high;  // box in world space
    bool inShadowMap;
    const GpuInstances* instances = nullptr;  // set for an instanced mesh: one draw of them all
    float drawDistance = std::numeric_limits<float>::infinity();  // an instanced mesh's
    const GpuMesh* farGpu = nullptr;  // an instanced mesh's far mesh, drawn with instances->farVao
    float farDistance = std::numeric_limits<float>::infinity();
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // Uploads what changed and lists this frame's meshes: static meshes once per version, skinned
    // ones deformed once per frame whatever the number of cameras.
    void Prepare(RenderRegistry& registry);
    std::vector<GlDrawItem>& Items() { return items_; }
    // Releases the buffers of meshes and renderers that Prepare did not list.
    void ReleaseUnused();

private:
    // One instance as the vertex shader reads it: the transform's columns, then the colour.
    struct InstanceData {
        float transform[16];
        float colour[4];
    };

    void Upload(GpuMesh& gpu, std::span<const Vec3> positions, std::span<const Vec3> normals,
                const std::vector<uint32_t>& indices, bool uploadIndices);
    static void SetupInstancedLayout(GLuint vao, const GpuMesh& gpu, GLuint instanceVbo);
    void UploadInstances(GpuInstances& set, const GpuMesh& gpu, const GpuMesh* farGpu,
                         const InstancedMeshRenderer& renderer);
    void AddItem(GpuMesh& gpu, const Material& material, const Mat4& model, bool castShadows);
    GpuMesh& UploadedMesh(const Mesh& mesh);
    void AddInstancedItem(GpuMesh& gpu, const GpuMesh* farGpu, const GpuInstances& set,
                          const InstancedMeshRenderer& renderer);

    std::unordered_map<uint64_t, GpuMesh> meshes_;            // by Mesh::Id()
    std::unordered_map<uint64_t, GpuMesh> skinned_;           // by renderer InstanceId()
    std::unordered_map<uint64_t, GpuInstances> instanced_;    // by renderer InstanceId()
    std::vector<InstanceData> instanceData_;
    std::vector<float> interleaved_;
    std::vector<GlDrawItem> items_;
};

}  // namespace engine
