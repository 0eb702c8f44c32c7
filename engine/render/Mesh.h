#pragma once
// Triangle mesh data the renderer draws: positions, normals, indices, and optionally bone weights,
// bind poses and blend shapes for skinned meshes. Built in code (the primitives below) or from an
// authored MeshRecipe. Space follows the engine: +X right, +Y up, +Z forward.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

// Up to four bones per vertex; weights sum to 1.
struct BoneWeight {
    uint32_t bone[4] = {0, 0, 0, 0};
    float weight[4] = {1, 0, 0, 0};
};

// Per-vertex offsets reached at a weight of 100.
struct BlendShape {
    std::string name;
    std::vector<Vec3> positionDeltas;
    std::vector<Vec3> normalDeltas;
};

class Mesh {
public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<uint32_t> indices;        // triangles, three per face
    std::vector<BoneWeight> boneWeights;  // empty, or one per vertex
    std::vector<Mat4> bindPoses;          // mesh space to each bone's space at bind time
    std::vector<BlendShape> blendShapes;

    size_t VertexCount() const { return positions.size(); }
    // -1 when there is no blend shape of that name.
    int BlendShapeIndex(std::string_view name) const;
    // Adds a blend shape that pushes every vertex `amount` along its normal.
    void AddInflateShape(std::string name, float amount);

    // Increments on every MarkChanged(), so the renderer knows when to upload again.
    uint64_t Version() const { return version_; }
    void MarkChanged() { ++version_; }
    // Unique for the life of the process, so caches never mistake a new mesh for a freed one.
    uint64_t Id() const { return id_; }

    // Primitives centred on the origin.
    static std::shared_ptr<Mesh> Box(const Vec3& size);
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 24, int rings = 16);
    // Height is the total height along Y, caps included.
    static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 24, int capRings = 8);
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);
    // A point on top of a disc of `radius` at the bottom; height along Y.
    static std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 24);
    // A flat rectangle in the XZ plane facing +Y.
    static std::shared_ptr<Mesh> Plane(float width, float depth);
    // A flat strip of `width` along a polyline (a road): at every point the strip spans sideways,
    // perpendicular to the path and to `up`. Fewer than two points give an empty mesh.
    static std::shared_ptr<Mesh> Ribbon(std::span<const Vec3> points, float width,
                                        const Vec3& up = Vec3(0, 1, 0));

    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

private:
    uint64_t version_ = 1;
    uint64_t id_;
};

}  // namespace engine
