/*
 * Turns the registry's renderers into GPU buffers and a flat list of draw items, once a frame.
 * Prepare clears every entry's used mark, then walks the static, skinned and instanced renderers
 * in turn, marking and refreshing the entries it needs and adding one item for each renderer it
 * keeps. Versions stored with the entries decide what is sent again. The items point into the
 * three maps, whose elements keep their addresses when others are added. ReleaseUnused then frees
 * the entries left unmarked, so it belongs after Prepare in the same frame.
 */
#include "engine/render/gl/GlMeshCache.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

namespace {

void DeleteMesh(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ibo);
}

// Frees only what the set owns: the vertex and index buffers its vertex arrays read belong to the
// mesh entries.
void DeleteInstances(GpuInstances& set) {
    glDeleteVertexArrays(1, &set.vao);
    if (set.farVao) glDeleteVertexArrays(1, &set.farVao);
    glDeleteBuffers(1, &set.instanceVbo);
}

// Deletes the GL objects before the entry that holds their names is erased; erase returns the next
// iterator, so the loop advances by hand only past entries that stay.
template <class Gpu, class Delete>
void ReleaseUnusedOf(std::unordered_map<uint64_t, Gpu>& cache, Delete erase) {
    for (auto it = cache.begin(); it != cache.end();)
        if (!it->second.used) {
            erase(it->second);
            it = cache.erase(it);
        } else {
            ++it;
        }
}

// Records the vertex format in the mesh's vertex array, which must be bound first. A vertex is 6
// floats, 24 bytes: the position at byte 0, the normal at byte 12. The index buffer binding is
// kept by the vertex array too, so a draw needs only the array bound.
void SetupMeshLayout(GpuMesh& gpu) {
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
}

// Writes `count` items of `data` into the buffer bound to GL_ARRAY_BUFFER: in place while it has
// room for them (`capacity` items), else made anew at that size.
template <class T>
void WriteArrayBuffer(const std::vector<T>& data, size_t count, size_t& capacity, GLenum usage) {
    // The size comes from the vector, not from `count`, since the two may use different units: 100
    // vertices are 600 floats, so 2400 bytes, with a capacity of 100.
    const auto bytes = static_cast<GLsizeiptr>(data.size() * sizeof(T));
    if (count > capacity) {
        glBufferData(GL_ARRAY_BUFFER, bytes, data.data(), usage);
        capacity = count;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data.data());
    }
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, gpu] : meshes_) DeleteMesh(gpu);
    for (auto& [renderer, gpu] : skinned_) DeleteMesh(gpu);
    for (auto& [renderer, set] : instanced_) DeleteInstances(set);
}

// The marks must be cleared before any list is walked, because several renderers may share one
// mesh entry. A renderer skipped here, for want of a filter or of indices, marks nothing, and its
// buffers go at the next release unless something else uses them.
void GlMeshCache::Prepare(RenderRegistry& registry) {
    for (auto& [mesh, gpu] : meshes_) gpu.used = false;
    for (auto& [renderer, gpu] : skinned_) gpu.used = false;
    for (auto& [renderer, set] : instanced_) set.used = false;
    items_.clear();
    for (MeshRenderer* renderer : registry.meshRenderers) {
        auto* filter = renderer->GetComponent<MeshFilter>();
        if (!filter) continue;
        const Mesh* mesh = filter->GetMesh().get();
        if (!mesh || mesh->indices.empty()) continue;
        AddItem(UploadedMesh(*mesh), renderer->material, renderer->GetTransform()->LocalToWorldMatrix(),
                renderer->castShadows);
    }
    for (SkinnedMeshRenderer* renderer : registry.skinnedRenderers) {
        const Mesh& mesh = *renderer->GetMesh();
        if (mesh.indices.empty()) continue;
        renderer->Deform();
        GpuMesh& gpu = skinned_[renderer->InstanceId()];
        // The vertices go up every frame, but the indices only when the mesh's version differs
        // from the one stored, as deforming moves vertices without changing the triangles.
        const bool firstUpload = gpu.version != mesh.Version();
        Upload(gpu, renderer->DeformedPositions(), renderer->DeformedNormals(), mesh.indices, firstUpload);
        gpu.version = mesh.Version();
        gpu.used = true;
        // The identity matrix: the deformed positions are taken as world coordinates.
        AddItem(gpu, renderer->material, Mat4(1), renderer->castShadows);
    }
    for (InstancedMeshRenderer* renderer : registry.instancedRenderers) {
        const Mesh* mesh = renderer->GetMesh().get();
        if (!mesh || mesh->indices.empty() || renderer->Instances().empty()) continue;
        GpuMesh& gpu = UploadedMesh(*mesh);
        const Mesh* far = renderer->FarMesh().get();
        // This call may add an entry to the map that `gpu` refers into; an unordered_map keeps
        // references to its elements through a rehash, so `gpu` stays good.
        GpuMesh* farGpu = far && !far->indices.empty() ? &UploadedMesh(*far) : nullptr;
        GpuInstances& set = instanced_[renderer->InstanceId()];
        set.used = true;
        UploadInstances(set, gpu, farGpu, *renderer);
        AddInstancedItem(gpu, farGpu, set, *renderer);
    }
}

// The GPU copy of a static mesh, uploaded again when the mesh changed.
GpuMesh& GlMeshCache::UploadedMesh(const Mesh& mesh) {
    // Creates an empty entry, with no GL objects yet, the first time a mesh is seen; Upload makes
    // them.
    GpuMesh& gpu = meshes_[mesh.Id()];
    gpu.used = true;
    if (gpu.version != mesh.Version()) {
        Upload(gpu, mesh.positions, mesh.normals, mesh.indices, true);
        gpu.version = mesh.Version();
    }
    return gpu;
}

void GlMeshCache::ReleaseUnused() {
    ReleaseUnusedOf(meshes_, DeleteMesh);
    ReleaseUnusedOf(skinned_, DeleteMesh);
    ReleaseUnusedOf(instanced_, DeleteInstances);
}

void GlMeshCache::Upload(GpuMesh& gpu, std::span<const Vec3> positions, std::span<const Vec3> normals,
                         const std::vector<uint32_t>& indices, bool uploadIndices) {
    // The GL names are made once and kept, so later uploads leave the recorded layout valid even
    // when the buffer's storage is replaced.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        SetupMeshLayout(gpu);
    }
    interleaved_.resize(positions.size() * 6);
    Vec3 low(0), high(0);
    // Starts the box at a real vertex; starting at zero would stretch it to the origin for a mesh
    // that lies away from it.
    if (!positions.empty()) low = high = positions[0];
    for (const Vec3& p : positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    gpu.low = low;
    gpu.high = high;
    const Vec3 centre = (low + high) * 0.5f;
    gpu.radius = 0;
    // The farthest vertex from the box's centre, which is at most half the box's diagonal and
    // often less.
    for (const Vec3& p : positions) gpu.radius = std::max(gpu.radius, glm::distance(centre, p));
    for (size_t i = 0; i < positions.size(); ++i) {
        // Vertices without a normal of their own get one pointing up, so a short normal list is
        // never read past its end.
        const Vec3 n = i < normals.size() ? normals[i] : Vec3(0, 1, 0);
        float* v = &interleaved_[i * 6];
        v[0] = positions[i].x, v[1] = positions[i].y, v[2] = positions[i].z;
        v[3] = n.x, v[4] = n.y, v[5] = n.z;
    }
    // Must come before the index buffer is bound below: that binding is stored in whichever vertex
    // array is current, and would otherwise change another mesh's.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    WriteArrayBuffer(interleaved_, positions.size(), gpu.vertexCapacity, GL_DYNAMIC_DRAW);
    if (uploadIndices) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        gpu.indexCount = static_cast<GLsizei>(indices.size());
    }
}

void GlMeshCache::AddItem(GpuMesh& gpu, const Material& material, const Mat4& model, bool castShadows) {
    // The longest matrix column is the largest stretch along a mesh axis, so the sphere still
    // holds the mesh under uneven scale: scales 1, 2 and 3 turn a radius of 0.5 into 1.5.
    const float scale =
        std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    // The world box around the turned mesh box: each world axis takes the absolute share of
    // every mesh axis.
    const Vec3 centre = Vec3(model * Vec4((gpu.low + gpu.high) * 0.5f, 1));
    const Vec3 half = (gpu.high - gpu.low) * 0.5f;
    Vec3 extent(0);
    // For half sizes (2, 1, 0) turned 45 degrees about z, x gets 0.707 * 2 + 0.707 * 1 = 2.12, and
    // so does y.
    for (int axis = 0; axis < 3; ++axis) extent += glm::abs(Vec3(model[axis])) * half[axis];
    items_.push_back({&gpu, &material, model, castShadows, centre, gpu.radius * scale, centre - extent,
                      centre + extent, false});
}

// A vertex array reading the mesh's vertices and indices and, one per instance, the transform's
// columns and the colour.
void GlMeshCache::SetupInstancedLayout(GLuint vao, const GpuMesh& gpu, GLuint instanceVbo) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // A matrix attribute takes four slots, 2 to 5, one per column, 16 bytes apart in an 80-byte
    // instance; the colour follows at byte 64 in slot 6. A divisor of 1 moves these on once per
    // instance instead of once per vertex.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(2 + column);
        glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(column * 4 * sizeof(float)));
        glVertexAttribDivisor(2 + column, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(offsetof(InstanceData, colour)));
    glVertexAttribDivisor(6, 1);
}

// The instances of a renderer into its own buffer (again only when they changed), read by a
// vertex array of its own over the mesh's buffers, and another over the far mesh's.
void GlMeshCache::UploadInstances(GpuInstances& set, const GpuMesh& gpu, const GpuMesh* farGpu,
                                  const InstancedMeshRenderer& renderer) {
    if (!set.vao) {
        glGenVertexArrays(1, &set.vao);
        glGenBuffers(1, &set.instanceVbo);
    }
    // The vertex array remembers buffer names, so it is set up again when the renderer's mesh now
    // lives in another buffer.
    if (set.meshVbo != gpu.vbo) {
        SetupInstancedLayout(set.vao, gpu, set.instanceVbo);
        set.meshVbo = gpu.vbo;
    }
    if (farGpu && set.farMeshVbo != farGpu->vbo) {
        if (!set.farVao) glGenVertexArrays(1, &set.farVao);
        SetupInstancedLayout(set.farVao, *farGpu, set.instanceVbo);
        set.farMeshVbo = farGpu->vbo;
    }
    // Checked only after the vertex arrays, because the mesh can change while the instances stay
    // the same.
    if (set.version == renderer.Version()) return;
    const auto& instances = renderer.Instances();
    instanceData_.resize(instances.size());
    for (size_t i = 0; i < instances.size(); ++i) {
        // glm stores matrices column by column, the order in which the layout reads them.
        std::copy_n(glm::value_ptr(instances[i].transform), 16, instanceData_[i].transform);
        const Rgba& c = instances[i].colour;
        instanceData_[i].colour[0] = c.r, instanceData_[i].colour[1] = c.g;
        instanceData_[i].colour[2] = c.b, instanceData_[i].colour[3] = c.a;
    }
    glBindBuffer(GL_ARRAY_BUFFER, set.instanceVbo);
    WriteArrayBuffer(instanceData_, instances.size(), set.capacity, GL_STATIC_DRAW);
    set.count = static_cast<GLsizei>(instances.size());
    set.version = renderer.Version();
}

// An instanced renderer is one item, culled and sorted by the box around all its instances.
void GlMeshCache::AddInstancedItem(GpuMesh& gpu, const GpuMesh* farGpu, const GpuInstances& set,
                                   const InstancedMeshRenderer& renderer) {
    const Mat4 model = renderer.GetTransform()->LocalToWorldMatrix();
    const Vec3 centre = Vec3(model * Vec4((renderer.BoundsLow() + renderer.BoundsHigh()) * 0.5f, 1));
    const Vec3 half = (renderer.BoundsHigh() - renderer.BoundsLow()) * 0.5f;
    Vec3 extent(0);
    for (int axis = 0; axis < 3; ++axis) extent += glm::abs(Vec3(model[axis])) * half[axis];
    // The sphere is drawn around the world box, so its radius is the box's half diagonal: an
    // extent of (3, 4, 0) gives 5. Without a far mesh the far distance is infinite.
    items_.push_back({&gpu, &renderer.material, model, renderer.castShadows, centre, glm::length(extent),
                      centre - extent, centre + extent, false, &set, renderer.drawDistance, farGpu,
                      farGpu ? renderer.FarDistance() : std::numeric_limits<float>::infinity()});
}

}  // namespace engine
