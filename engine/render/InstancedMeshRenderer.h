#pragma once
// Draws many copies of one mesh in one draw call: each instance has its own transform (within the
// object's) and a colour that tints the material's. Made in code for scenery, where a level's
// hundreds of trees or rocks should cost a handful of draws. The renderer culls the set as a whole
// by the box around all its instances, so copies spread along a road go into several renderers
// (chunks) that are culled one by one.
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class InstancedMeshRenderer : public Component {
public:
    struct Instance {
        Mat4 transform{1.0f};  // in the object's space
        Rgba colour{1, 1, 1, 1};
    };

    Material material;
    bool castShadows = true;
    // How far in front of the camera the set is drawn: one wholly deeper is left out of the view
    // (small props far off cover a pixel or two and cost a draw all the same). The fog's end
    // leaves out any set beyond it whatever this says.
    float drawDistance = std::numeric_limits<float>::infinity();

    void OnEnable() override;
    void OnDisable() override;

    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
    // The mesh first, then the instances: the box around them is worked out from the mesh.
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    void SetInstances(std::vector<Instance> instances);
    const std::vector<Instance>& Instances() const { return instances_; }
    // A coarser mesh drawn instead of the mesh when the whole set lies at least `distance` in
    // front of the camera, where the mesh's triangles would be a few pixels each and a software
    // rasteriser pays for every one. Within the mesh's box; the shadow map keeps the mesh.
    void SetFarMesh(std::shared_ptr<Mesh> mesh, float distance) {
        farMesh_ = std::move(mesh);
        farDistance_ = distance;
    }
    const std::shared_ptr<Mesh>& FarMesh() const { return farMesh_; }
    float FarDistance() const { return farDistance_; }
    // Increments whenever the instances change, so the renderer knows when to upload them again.
    uint64_t Version() const { return version_; }
    // The box around every instance's mesh, in the object's space (all zero without instances).
    const Vec3& BoundsLow() const { return low_; }
    const Vec3& BoundsHigh() const { return high_; }

private:
    std::shared_ptr<Mesh> mesh_, farMesh_;
    float farDistance_ = std::numeric_limits<float>::infinity();
    std::vector<Instance> instances_;
    uint64_t version_ = 0;
    Vec3 low_{0}, high_{0};
};

}  // namespace engine
