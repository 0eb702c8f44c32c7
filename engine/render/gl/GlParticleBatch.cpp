/*
 * Draws particles as camera-facing quads, one instanced call per effect. Prepare flattens the
 * particles of the registered effects into a single instance buffer and notes each effect's run in
 * ranges_; Draw then walks those runs for one camera. One Prepare can serve several Draws, but the
 * sorting fits only the camera given to Prepare. The runs point at their effects and Draw reads
 * the look through them, so the effects must live until the last Draw.
 */
#include "engine/render/gl/GlParticleBatch.h"

#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlShaderProgram.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/Transform.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {

// Corner of the quad in 0..1 of its width, rotated by the particle's angle in the camera's plane.
const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in float aRotation;
layout(location = 3) in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColour;
void main() {
    float c = cos(aRotation), s = sin(aRotation);
    vec2 corner = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y) * aCentreSize.w;
    vec3 world = aCentreSize.xyz + uCameraRight * corner.x + uCameraUp * corner.y;
    vCorner = aCorner * 2.0;
    vColour = aColour;
    gl_Position = uViewProjection * vec4(world, 1.0);
})";

// A round sprite fades out towards its rim; a square one is flat.
const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColour;
uniform int uRound;
out vec4 fragColour;
void main() {
    float alpha = vColour.a;
    if (uRound == 1) {
        float d = dot(vCorner, vCorner);
        if (d >= 1.0) discard;
        alpha *= 1.0 - smoothstep(0.15, 1.0, d);
    }
    fragColour = vec4(vColour.rgb, alpha);
})";

// Clamps before scaling so that a colour brighter than 1 does not wrap round: 1.2 gives 255, and
// 0.5 gives 127.5, rounded to 128.
uint8_t Byte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Needs a current OpenGL context, as does the destructor.
GlParticleBatch::GlParticleBatch() {
    program_ = LinkShaderProgram(kParticleVertex, kParticleFragment);
    viewProjectionAt_ = glGetUniformLocation(program_, "uViewProjection");
    rightAt_ = glGetUniformLocation(program_, "uCameraRight");
    upAt_ = glGetUniformLocation(program_, "uCameraUp");
    roundAt_ = glGetUniformLocation(program_, "uRound");

    // The corners lie half a unit from the centre, so multiplying by a particle's size gives a
    // quad of that width.
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};  // a triangle strip
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &instanceVbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    for (GLuint attribute = 1; attribute <= 3; ++attribute) {
        glEnableVertexAttribArray(attribute);
        // Advances these attributes once per quad instead of once per corner. Their pointers are
        // left to Draw, because each run starts at a different place in the buffer.
        glVertexAttribDivisor(attribute, 1);
    }
    glBindVertexArray(0);
}

GlParticleBatch::~GlParticleBatch() {
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteBuffers(1, &instanceVbo_);
}

void GlParticleBatch::Prepare(const RenderRegistry& registry, const Camera* sortCamera) {
    instances_.clear();
    ranges_.clear();
    const Vec3 eye = sortCamera ? sortCamera->GetTransform()->Position() : Vec3(0);
    for (const ParticleEffect* effect : registry.particleEffects) {
        const auto particles = effect->Particles();
        if (particles.empty()) continue;
        // Noted before the particles are appended, so the current size is the index of the run's
        // first instance. Effects of 3 and 5 particles give runs starting at 0 and 3.
        ranges_.push_back({effect, instances_.size(), particles.size()});
        auto append = [&](const ParticleEffect::Particle& p) {
            const Vec3 at = effect->WorldPosition(p);
            const Rgba colour = effect->CurrentColour(p);
            instances_.push_back({{at.x, at.y, at.z},
                                  effect->CurrentSize(p),
                                  glm::radians(p.rotation),
                                  {Byte(colour.r), Byte(colour.g), Byte(colour.b), Byte(colour.a)}});
        };
        // Alpha blending needs the far particles first; additive blending is the same in any order.
        if (effect->look.blend != ParticleBlend::Alpha || !sortCamera) {
            for (const auto& p : particles) append(p);
            continue;
        }
        order_.clear();
        for (uint32_t i = 0; i < particles.size(); ++i) {
            const Vec3 offset = effect->WorldPosition(particles[i]) - eye;
            // Squared distance sorts the same way as distance and saves a square root.
            order_.emplace_back(glm::dot(offset, offset), i);
        }
        // Farthest first, but only within this effect; the effects themselves are drawn in
        // registry order.
        std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& entry : order_) append(particles[entry.second]);
    }
    // Effects without particles add no run, so ranges_ is empty here too and Draw returns at once.
    if (instances_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const auto bytes = static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance));
    if (instances_.size() > instanceCapacity_) {
        // At least doubles, so a slowly growing count does not reallocate every frame: from 100, a
        // need of 120 gives 200, and a need of 500 gives 500.
        instanceCapacity_ = std::max(instances_.size(), instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    // Writes only the part in use; whatever lies beyond it is outside the runs and is not drawn.
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());
}

void GlParticleBatch::Draw(const Camera& camera, RenderStats& stats) {
    if (ranges_.empty()) return;
    glUseProgram(program_);
    const Mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    glUniformMatrix4fv(viewProjectionAt_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    const Transform& view = *camera.GetTransform();
    glUniform3fv(rightAt_, 1, glm::value_ptr(view.Right()));
    glUniform3fv(upAt_, 1, glm::value_ptr(view.Up()));
    glBindVertexArray(vao_);
    // glVertexAttribPointer takes its data from the buffer bound at the time of the call, so this
    // must come before the loop.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glEnable(GL_DEPTH_TEST);
    // Particles are still hidden behind solid surfaces by the depth test, but write no depth
    // themselves, or a near transparent quad would cut out those drawn after it behind it.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    for (const Range& range : ranges_) {
        // OpenGL 3.3 and ES 3.0 have no instanced draw with a starting instance, so the attribute
        // pointers are shifted instead: a run that starts at instance 3 reads from byte 3 *
        // sizeof(Instance).
        const auto base = range.first * sizeof(Instance);
        auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
        // Reads four floats from centre on, so the size must directly follow the centre in
        // Instance; the shader takes it as w.
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, centre)));
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, rotation)));
        // Normalised, so a byte of 255 reaches the shader as 1.0.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Instance), at(offsetof(Instance, colour)));
        // Both modes weigh the colour by its alpha; additive keeps all of what is behind, alpha
        // blending dims it. The last two factors leave the frame's own alpha unchanged.
        if (range.effect->look.blend == ParticleBlend::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glUniform1i(roundAt_, range.effect->look.sprite == ParticleSprite::Round ? 1 : 0);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(range.count));
        ++stats.drawCalls;
        ++stats.particleDrawCalls;
        stats.particles += static_cast<int>(range.count);
        // Each quad is a strip of two triangles.
        stats.triangles += static_cast<int>(range.count * 2);
    }
    glDisable(GL_BLEND);
    // Depth writes must come back on, since the mask also stops glClear from clearing the depth
    // buffer.
    glDepthMask(GL_TRUE);
}

}  // namespace engine
