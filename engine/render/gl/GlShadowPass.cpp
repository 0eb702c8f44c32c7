/*
 * Draws the depth of the shadow casters as seen from the light into a square depth texture that
 * the lit, shadowed programs compare against. Draw sizes the textures, has Fit place the light's
 * projection over the lit surfaces in view and mark the casters, then draws the marked items,
 * instanced ones first. Fit reads size_, so EnsureFrames has to run before it. A pass that gives
 * up early leaves on_ false.
 */
#include "engine/render/gl/GlShadowPass.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/gl/GlSceneShading.h"
#include "engine/render/gl/GlShaderProgram.h"

namespace engine {

namespace {

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); })";

// The shadow casters of an instanced mesh: each instance's transform within the object's.
const char* kInstancedDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aInstanceModel;
uniform mat4 uObjectModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uObjectModel * aInstanceModel * vec4(aPosition, 1.0); })";

// Empty because only depth is wanted, and the rasteriser writes that without help from the shader.
const char* kDepthFragment = R"(#version 330 core
void main() {})";

// The first light that casts shadows; null when none does.
const Light* ShadowLight(const RenderRegistry& registry) {
    // Returns on the first turn, so only the first light is asked. GlScenePass also lights with
    // the first one, which keeps shadow and shading on the same direction.
    for (Light* light : registry.lights) return light->shadows ? light : nullptr;
    return nullptr;
}

}  // namespace

GlShadowPass::GlShadowPass()
    : depthProgram_(LinkShaderProgram(kDepthVertex, kDepthFragment)),
      instancedDepthProgram_(LinkShaderProgram(kInstancedDepthVertex, kDepthFragment)) {}

GlShadowPass::~GlShadowPass() {
    glDeleteProgram(depthProgram_);
    glDeleteProgram(instancedDepthProgram_);
    // Both framebuffers and textures are generated together, so the first name answers for all; it
    // is 0 if no map was ever needed.
    if (fbos_[0]) {
        glDeleteFramebuffers(2, fbos_.data());
        glDeleteTextures(2, textures_.data());
    }
}

// The step lies just above 1024: a frame 720 high gets a 1024 map, one 1080 high gets 2048.
int GlShadowPass::MapSizeFor(int frameHeight) {
    return frameHeight > 1024 ? 2048 : 1024;
}

void GlShadowPass::EnsureFrames(int size) {
    if (size == size_) return;
    if (fbos_[0]) {
        glDeleteFramebuffers(2, fbos_.data());
        glDeleteTextures(2, textures_.data());
    }
    size_ = size;
    glGenFramebuffers(2, fbos_.data());
    glGenTextures(2, textures_.data());
    for (size_t i = 0; i < 2; ++i) {
        glBindTexture(GL_TEXTURE_2D, textures_[i]);
        // 16 bits over the fitted depth span are steps of a millimetre or so, far below the
        // comparison's bias, at half the memory to clear and read of 24 bits.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        // With the comparison mode set below, linear filtering blends comparison results rather
        // than depths, which gives the fragment shader its soft edge from a single lookup.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
#ifdef PUFFRUN_GLES
        // ES 3.0 has no border colour: outside the map the edge texels answer.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#else
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        // Depth 1 is the farthest the map can hold, so the comparison passes there and whatever
        // falls outside the map's sides counts as lit.
        const float white[4] = {1, 1, 1, 1};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, white);
#endif
        // Needed for a sampler2DShadow lookup: it yields 1 where the point's depth is at most the
        // stored one, so nothing nearer the light covers it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, fbos_[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, textures_[i], 0);
#ifdef PUFFRUN_GLES
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
#else
        // There is no colour attachment, and desktop GL 3.3 calls a framebuffer incomplete if a
        // draw or read buffer names a missing one.
        glDrawBuffer(GL_NONE);
#endif
        glReadBuffer(GL_NONE);
    }
}

// Places the shadow map over what the camera sees and marks the casters to draw into it; false
// when no lit surface in view can be shaded.
bool GlShadowPass::Fit(const Camera& camera, const Vec3& lightDirection, std::vector<GlDrawItem>& items,
                       RenderStats& stats) {
    const Frustum view(camera.ProjectionMatrix() * camera.ViewMatrix());
    // Starts inside out, so the range is still inverted after the loop if no visible surface can
    // receive shadows.
    float lowY = std::numeric_limits<float>::max(), highY = std::numeric_limits<float>::lowest();
    for (const GlDrawItem& item : items)
        if (ShadingOf(*item.material, true) == SceneShading::LitShadowed && view.MaySee(item.centre, item.radius)) {
            lowY = std::min(lowY, item.low.y);
            highY = std::max(highY, item.high.y);
        }
    if (lowY > highY) return false;
    // The camera's own view with its far plane pulled in to kShadowDistance at most, so the map's
    // texels are not spread over distant ground.
    const Mat4 slice = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), camera.Aspect(), camera.nearClip,
                                             std::min(camera.farClip, kShadowDistance)) *
                       camera.ViewMatrix();
    ShadowFit fit(slice, lightDirection, lowY, highY);
    if (fit.Empty()) return false;
    for (GlDrawItem& item : items) {
        // Written for every item, so a mark from an earlier camera or frame does not linger.
        item.inShadowMap = item.castShadows && fit.AddCaster(item.low, item.high);
        if (item.castShadows && !item.inShadowMap) ++stats.culled;
    }
    // Read only once the loop has offered every caster to the fit.
    lightViewProjection_ = fit.ViewProjection(size_);
    depthRange_ = fit.DepthRange();
    return true;
}

void GlShadowPass::Draw(const RenderRegistry& registry, const Camera& camera, int frameHeight,
                        std::vector<GlDrawItem>& items, RenderStats& stats) {
    // Cleared first, so each early return below makes the scene pass fall back to unshadowed
    // lighting.
    on_ = false;
    const Light* light = ShadowLight(registry);
    if (!light || items.empty()) return;
    EnsureFrames(MapSizeFor(frameHeight));
    if (!Fit(camera, light->GetTransform()->Forward(), items, stats)) return;
    // Alternates between 0 and 1, and only after a successful fit; the map drawn last time keeps
    // its contents while the other is filled.
    current_ = 1 - current_;
    // The framebuffer and viewport are not restored, so the caller must set its own before drawing
    // the view.
    glBindFramebuffer(GL_FRAMEBUFFER, fbos_[current_]);
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Uniforms belong to a program and glUniform writes to the one in use, so each program needs
    // its own copy of the matrix.
    for (GLuint program : {instancedDepthProgram_, depthProgram_}) {
        glUseProgram(program);
        glUniformMatrix4fv(uniforms_.Location(program, "uLightViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(lightViewProjection_));
    }
    glEnable(GL_CULL_FACE);
    glUseProgram(instancedDepthProgram_);
    for (const GlDrawItem& item : items) {
        if (!item.inShadowMap || !item.instances) continue;
        glUniformMatrix4fv(uniforms_.Location(instancedDepthProgram_, "uObjectModel"), 1, GL_FALSE,
                           glm::value_ptr(item.model));
        // The near mesh is used at any distance here; its vertex array and index count must come
        // from the same mesh.
        glBindVertexArray(item.instances->vao);
        glDrawElementsInstanced(GL_TRIANGLES, item.gpu->indexCount, GL_UNSIGNED_INT, nullptr, item.instances->count);
        ++stats.drawCalls;
    }
    glUseProgram(depthProgram_);
    for (const GlDrawItem& item : items) {
        if (!item.inShadowMap || item.instances) continue;
        glUniformMatrix4fv(uniforms_.Location(depthProgram_, "uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
        glBindVertexArray(item.gpu->vao);
        glDrawElements(GL_TRIANGLES, item.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
    }
    glDisable(GL_CULL_FACE);
    // Set last, once the map holds every marked caster.
    on_ = true;
}

}  // namespace engine
