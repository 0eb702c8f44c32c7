#pragma once
// The shadow map: the depth of the shadow casters as the first shadow-casting light sees them,
// over the part of the ground the scene camera sees near it (kShadowDistance ahead). The lit
// shader of the scene pass compares against it. Needs a current GL context.
#include <array>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlUniformCache.h"

namespace engine {

class Camera;
class RenderRegistry;

class GlShadowPass {
public:
    // The map's size in texels for a 3D view `frameHeight` pixels high: a texel near the camera
    // stays within two or three pixels, so that the single filtered comparison the lit shader
    // makes fades shadow edges over those pixels without visible steps, at any window size.
    static int MapSizeFor(int frameHeight);
    static constexpr float kShadowDistance = 45;  // how far ahead of the camera shadows reach

    GlShadowPass();
    ~GlShadowPass();
    GlShadowPass(const GlShadowPass&) = delete;
    GlShadowPass& operator=(const GlShadowPass&) = delete;

    // Draws the map for `camera` and a view `frameHeight` pixels high, marking the items drawn
    // into it; leaves the shadow frame buffer bound. On() tells whether a map was drawn.
    void Draw(const RenderRegistry& registry, const Camera& camera, int frameHeight, std::vector<GlDrawItem>& items,
              RenderStats& stats);
    // No map this frame (no scene camera).
    void Skip() { on_ = false; }
    bool On() const { return on_; }
    GLuint Texture() const { return textures_[current_]; }
    const Mat4& LightViewProjection() const { return lightViewProjection_; }
    float DepthRange() const { return depthRange_; }  // world units the map's depth spans

private:
    void EnsureFrames(int size);
    bool Fit(const Camera& camera, const Vec3& lightDirection, std::vector<GlDrawItem>& items, RenderStats& stats);

    GLuint depthProgram_ = 0, instancedDepthProgram_ = 0;
    // Two maps drawn in turns: a frame draws the one the frame before is not reading, so that the
    // rasteriser need not finish that frame before this one's shadows are drawn.
    std::array<GLuint, 2> fbos_{}, textures_{};
    size_t current_ = 0;
    int size_ = 0;  // of the maps made
    GlUniformCache uniforms_;
    Mat4 lightViewProjection_{1.0f};
    float depthRange_ = 1;
    bool on_ = false;
};

}  // namespace engine
