#pragma once
// The debug lines, drawn over everything through the scene camera, one draw of GL lines. Needs a
// current GL context.
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlUniformCache.h"

namespace engine {

class Camera;
class DebugLines;

class GlDebugLinePass {
public:
    GlDebugLinePass();
    ~GlDebugLinePass();
    GlDebugLinePass(const GlDebugLinePass&) = delete;
    GlDebugLinePass& operator=(const GlDebugLinePass&) = delete;

    // Nothing without lines or without a camera.
    void Draw(const DebugLines* lines, const Camera* camera, RenderStats& stats);

private:
    struct LineVertex {
        Vec3 position;
        Vec4 colour;
    };

    GLuint program_ = 0, vao_ = 0, vbo_ = 0;
    GlUniformCache uniforms_;
    std::vector<LineVertex> vertices_;
};

}  // namespace engine
