#pragma once
// Draws particle effects for the OpenGL renderer: every particle of an effect is one instance of a
// camera-facing quad, so an effect costs one instanced draw call whatever its particle count.
// Prepare gathers all effects once a frame into one instance buffer (alpha-blended effects sorted
// back to front for the scene camera); Draw draws them for a camera after its opaque meshes, depth
// tested but not written, additive or alpha blended, unlit. The buffers only ever grow, so a steady
// frame allocates nothing. Needs a current GL context.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class ParticleEffect;
class RenderRegistry;

class GlParticleBatch {
public:
    GlParticleBatch();
    ~GlParticleBatch();
    GlParticleBatch(const GlParticleBatch&) = delete;
    GlParticleBatch& operator=(const GlParticleBatch&) = delete;

    void Prepare(const RenderRegistry& registry, const Camera* sortCamera);
    void Draw(const Camera& camera, RenderStats& stats);

private:
    struct Instance {
        float centre[3];
        float size;
        float rotation;  // radians
        uint8_t colour[4];
    };
    struct Range {
        const ParticleEffect* effect;
        size_t first, count;
    };

    unsigned program_ = 0, vao_ = 0, quadVbo_ = 0, instanceVbo_ = 0;
    int viewProjectionAt_ = -1, rightAt_ = -1, upAt_ = -1, roundAt_ = -1;
    size_t instanceCapacity_ = 0;
    std::vector<Instance> instances_;
    std::vector<Range> ranges_;
    std::vector<std::pair<float, uint32_t>> order_;  // distance, particle index
};

}  // namespace engine
