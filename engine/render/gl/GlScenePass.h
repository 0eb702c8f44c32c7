#pragma once
// A camera's view of the meshes: those it may see, nearest first, each with the program of its
// shading (lit, lit and shadowed, emissive, animated emissive; instanced or not), lit by the first
// directional light with ambient and distance fog from the scene's RenderSettings. Needs a
// current GL context.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlSceneShading.h"
#include "engine/render/gl/GlUniformCache.h"

namespace engine {

class Camera;
class Engine;
class GlShadowPass;

class GlScenePass {
public:
    explicit GlScenePass(Engine& engine) : engine_(engine) {}

    void Draw(const Camera& camera, const std::vector<GlDrawItem>& items, const GlShadowPass& shadows,
              RenderStats& stats);

private:
    void SortForCamera(const Camera& camera, const Mat4& viewProjection, const std::vector<GlDrawItem>& items,
                       RenderStats& stats);
    float FullFogDepth() const;
    void SetFrameUniforms(GLuint program, SceneShading shading, const Camera& camera, const Mat4& viewProjection,
                          const GlShadowPass& shadows);
    using ShadingFlags = std::array<bool, kSceneShadingCount>;
    // What one camera's pass keeps while it draws: the program in use and which programs have this
    // frame's uniforms.
    struct FrameState {
        const Camera& camera;
        const Mat4& viewProjection;
        const GlShadowPass& shadows;
        GLuint current = 0;
        ShadingFlags prepared{}, preparedInstanced{};
    };
    void UseProgram(GLuint program, SceneShading shading, ShadingFlags& preparedPrograms, FrameState& frame);
    void SetMaterial(GLuint program, SceneShading shading, const Material& material, const Mat4& model);
    void SetEmission(GLuint program, SceneShading shading, const Material& material);
    void DrawInstanced(const GlDrawItem& item, float nearDepth, SceneShading shading, FrameState& frame,
                       RenderStats& stats);

    Engine& engine_;
    GlSceneShading shading_;
    GlUniformCache uniforms_;
    std::vector<std::pair<float, uint32_t>> drawOrder_;  // a camera's sort key, item index
};

}  // namespace engine
