#pragma once
// The shadow map: the depth of the shadow casters as the first shadow-casting light sees them,
// over the part of the ground the scene camera sees near it (kShadowDistance ahead). The lit
// shader of the scene pass compares against it. Needs a current GL context.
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
    static constexpr int kShadowSize = 1024;
    static constexpr float kShadowDistance = 45;  // how far ahead of the camera shadows reach

    GlShadowPass();
    ~GlShadowPass();
    GlShadowPass(const GlShadowPass&) = delete;
    GlShadowPass& operator=(const GlShadowPass&) = delete;

    // Draws the map for `camera`, marking the items drawn into it; leaves the shadow frame buffer
    // bound. On() tells whether a map was drawn.
    void Draw(const RenderRegistry& registry, const Camera& camera, std::vector<GlDrawItem>& items, RenderStats& stats);
    // No map this frame (no scene camera).
    void Skip() { on_ = false; }
    bool On() const { return on_; }
    GLuint Texture() const { return texture_; }
    const Mat4& LightViewProjection() const { return lightViewProjection_; }
    float DepthRange() const { return depthRange_; }  // world units the map's depth spans

private:
    void EnsureFrame();
    bool Fit(const Camera& camera, const Vec3& lightDirection, std::vector<GlDrawItem>& items, RenderStats& stats);

    GLuint depthProgram_ = 0, instancedDepthProgram_ = 0, fbo_ = 0, texture_ = 0;
    GlUniformCache uniforms_;
    Mat4 lightViewProjection_{1.0f};
    float depthRange_ = 1;
    bool on_ = false;
};

}  // namespace engine
