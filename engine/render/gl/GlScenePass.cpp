#include "engine/render/gl/GlScenePass.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GlShadowPass.h"

namespace engine {

// What every mesh of a camera's view shares: the camera, the light, ambient, fog, the shadow
// map. Set on each program once per camera, when its first mesh is drawn.
void GlScenePass::SetFrameUniforms(GLuint program, SceneShading shading, const Camera& camera,
                                   const Mat4& viewProjection, const GlShadowPass& shadows) {
    auto& registry = engine_.Service<RenderRegistry>();
    // Without a RenderSettings in the scene: its defaults (read once, so no frame allocates).
    static const struct Defaults {
        Rgba ambient, fogColour;
        bool fog;
        float fogStart, fogEnd;
    } fallback = [] {
        RenderSettings d;
        return Defaults{d.ambient, d.fogColour, d.fog, d.fogStart, d.fogEnd};
    }();
    const RenderSettings* scene = registry.settings.empty() ? nullptr : registry.settings.front();
    const Rgba fogColour = scene ? scene->fogColour : fallback.fogColour;
    const bool fog = scene ? scene->fog : fallback.fog;
    const float fogStart = scene ? scene->fogStart : fallback.fogStart;
    const float fogEnd = scene ? scene->fogEnd : fallback.fogEnd;
    glUniformMatrix4fv(uniforms_.Location(program, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    // Fog by depth along the camera's forward axis, 0 at its start and 1 at its end (all 0
    // without fog): one plane the vertex shader evaluates.
    const Vec3 eye = camera.GetTransform()->Position();
    const Vec3 forward = camera.GetTransform()->Forward();
    const float perUnit = fog ? 1.0f / std::max(fogEnd - fogStart, 0.001f) : 0.0f;
    const Vec3 fogAxis = forward * perUnit;
    glUniform4f(uniforms_.Location(program, "uFogPlane"), fogAxis.x, fogAxis.y, fogAxis.z,
                -(glm::dot(eye, forward) + fogStart) * perUnit);
    glUniform3f(uniforms_.Location(program, "uFogColour"), fogColour.r, fogColour.g, fogColour.b);
    if (shading == SceneShading::AnimatedEmissive)
        glUniform1f(uniforms_.Location(program, "uTime"), static_cast<float>(engine_.GetTime().GameTime()));
    if (shading != SceneShading::Lit && shading != SceneShading::LitShadowed) return;
    Vec3 direction = glm::normalize(Vec3(0.3f, -1, 0.5f));
    Vec3 lightColour(0.9f);
    for (Light* light : registry.lights) {
        direction = light->GetTransform()->Forward();
        lightColour = Vec3(light->colour.r, light->colour.g, light->colour.b) * light->intensity;
        break;
    }
    const Rgba ambient = scene ? scene->ambient : fallback.ambient;
    glUniform3fv(uniforms_.Location(program, "uLightDirection"), 1, glm::value_ptr(direction));
    glUniform3fv(uniforms_.Location(program, "uLightColour"), 1, glm::value_ptr(lightColour));
    glUniform3f(uniforms_.Location(program, "uAmbient"), ambient.r, ambient.g, ambient.b);
    if (shading != SceneShading::LitShadowed) return;
    glUniformMatrix4fv(uniforms_.Location(program, "uLightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(shadows.LightViewProjection()));
    glUniform1i(uniforms_.Location(program, "uShadowMap"), 1);
    // The comparison's bias in world units, more on surfaces the light grazes: 0.4 to 0.08.
    const float range = shadows.DepthRange();
    glUniform2f(uniforms_.Location(program, "uShadowBias"), 0.4f / range, 0.08f / range);
}

void GlScenePass::SetMaterial(GLuint program, SceneShading shading, const Material& material, const Mat4& model) {
    glUniform4f(uniforms_.Location(program, "uColour"), material.colour.r, material.colour.g, material.colour.b,
                material.colour.a);
    glUniformMatrix4fv(uniforms_.Location(program, "uModel"), 1, GL_FALSE, glm::value_ptr(model));
    switch (shading) {
        case SceneShading::Lit:
        case SceneShading::LitShadowed: {
            const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
            glUniformMatrix3fv(uniforms_.Location(program, "uNormalMatrix"), 1, GL_FALSE,
                               glm::value_ptr(normalMatrix));
            break;
        }
        case SceneShading::Emissive:
        case SceneShading::AnimatedEmissive:
            SetEmission(program, shading, material);
            break;
    }
}

void GlScenePass::SetEmission(GLuint program, SceneShading shading, const Material& material) {
    if (shading != SceneShading::Emissive && shading != SceneShading::AnimatedEmissive) return;
    glUniform1f(uniforms_.Location(program, "uEmission"), material.emission);
    if (shading != SceneShading::AnimatedEmissive) return;
    // The moving glow of an animated emissive material, timed by game time.
    const EmissiveAnimation& animation = material.emissiveAnimation;
    glUniform3f(uniforms_.Location(program, "uColourA"), animation.colourA.r, animation.colourA.g, animation.colourA.b);
    glUniform3f(uniforms_.Location(program, "uColourB"), animation.colourB.r, animation.colourB.g, animation.colourB.b);
    glUniform1f(uniforms_.Location(program, "uNoiseScale"), animation.scale);
    glUniform1f(uniforms_.Location(program, "uNoiseSpeed"), animation.speed);
}

// Makes `program` current, with the frame's uniforms set the first time this frame it is used
// (`prepared` holds, per shading, whether its program of that kind has them).
void GlScenePass::UseProgram(GLuint program, SceneShading shading, ShadingFlags& preparedPrograms, FrameState& frame) {
    if (program != frame.current) {
        glUseProgram(program);
        frame.current = program;
    }
    bool& prepared = preparedPrograms[static_cast<size_t>(shading)];
    if (!prepared) {
        SetFrameUniforms(program, shading, frame.camera, frame.viewProjection, frame.shadows);
        prepared = true;
    }
}

// How deep in front of the camera the fog is full; beyond any mesh without fog.
float GlScenePass::FullFogDepth() const {
    const auto& settings = engine_.Service<RenderRegistry>().settings;
    if (settings.empty()) return std::numeric_limits<float>::max();
    const RenderSettings& scene = *settings.front();
    return scene.fog ? std::max(scene.fogEnd, scene.fogStart) : std::numeric_limits<float>::max();
}

// The meshes the camera may see, nearest first, so the depth test turns away the hidden
// pixels of what comes later before they are shaded. A mesh counts by the far side of its
// bounding sphere: a wide ground piece, whose centre may lie close, goes after what stands on it.
void GlScenePass::SortForCamera(const Camera& camera, const Mat4& viewProjection,
                                const std::vector<GlDrawItem>& items, RenderStats& stats) {
    const Frustum frustum(viewProjection);
    const Vec3 eye = camera.GetTransform()->Position();
    const Vec3 forward = camera.GetTransform()->Forward();
    drawOrder_.clear();
    const float fogFull = FullFogDepth();
    for (size_t i = 0; i < items.size(); ++i) {
        const GlDrawItem& item = items[i];
        // Scenery wholly in the full fog would only be drawn in the fog's colour, and beyond its
        // draw distance would cover a pixel or two.
        const bool tooFar = item.instances && glm::dot(item.centre - eye, forward) - item.radius >
                                                  std::min(fogFull, item.drawDistance);
        if (tooFar || !frustum.MaySee(item.centre, item.radius)) {
            ++stats.culled;
            continue;
        }
        drawOrder_.emplace_back(glm::dot(item.centre - eye, forward) + item.radius, static_cast<uint32_t>(i));
    }
    std::sort(drawOrder_.begin(), drawOrder_.end());
}

// All the instances of one instanced item in one draw, with its far mesh when the whole set lies
// that deep (`nearDepth`: its bounding sphere's near side in front of the camera).
void GlScenePass::DrawInstanced(const GlDrawItem& item, float nearDepth, SceneShading shading, FrameState& frame,
                                RenderStats& stats) {
    const GLuint program = shading_.InstancedProgram(shading);
    UseProgram(program, shading, frame.preparedInstanced, frame);
    const Material& material = *item.material;
    glUniform4f(uniforms_.Location(program, "uMaterialColour"), material.colour.r, material.colour.g,
                material.colour.b, material.colour.a);
    glUniformMatrix4fv(uniforms_.Location(program, "uObjectModel"), 1, GL_FALSE, glm::value_ptr(item.model));
    SetEmission(program, shading, material);
    const bool far = item.farGpu && nearDepth >= item.farDistance;
    const GpuMesh& gpu = far ? *item.farGpu : *item.gpu;
    glBindVertexArray(far ? item.instances->farVao : item.instances->vao);
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, item.instances->count);
    ++stats.drawCalls;
    ++stats.instancedDrawCalls;
    stats.instances += item.instances->count;
    stats.triangles += gpu.indexCount / 3 * item.instances->count;
}

void GlScenePass::Draw(const Camera& camera, const std::vector<GlDrawItem>& items, const GlShadowPass& shadows,
                       RenderStats& stats) {
    const Mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    SortForCamera(camera, viewProjection, items, stats);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows.Texture());
    glActiveTexture(GL_TEXTURE0);
    FrameState frame{camera, viewProjection, shadows};
    for (const auto& [key, index] : drawOrder_) {
        const GlDrawItem& item = items[index];
        const SceneShading shading = ShadingOf(*item.material, shadows.On());
        if (item.instances) {
            DrawInstanced(item, key - 2 * item.radius, shading, frame, stats);
            continue;
        }
        const GLuint program = shading_.Program(shading);
        UseProgram(program, shading, frame.prepared, frame);
        SetMaterial(program, shading, *item.material, item.model);
        glBindVertexArray(item.gpu->vao);
        glDrawElements(GL_TRIANGLES, item.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += item.gpu->indexCount / 3;
    }
}

}  // namespace engine
