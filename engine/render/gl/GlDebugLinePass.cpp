/*
 * Batches the debug lines into a single draw. The constructor links the program and records the
 * vertex layout once; each Draw rebuilds the vertex list on the CPU, uploads it whole and draws it
 * with the camera's matrices.
 */
#include "engine/render/gl/GlDebugLinePass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/DebugLines.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlShaderProgram.h"

namespace engine {

namespace {

const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProjection;
out vec4 vColour;
void main() {
    vColour = aColour;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
})";

const char* kLineFragment = R"(#version 330 core
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; })";

}  // namespace

GlDebugLinePass::GlDebugLinePass() : program_(LinkShaderProgram(kLineVertex, kLineFragment)) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // Attributes 0 and 1 match the layout locations in kLineVertex. Each pointer call captures the
    // buffer bound at that moment, so vbo_ has to be bound first.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<const void*>(offsetof(LineVertex, colour)));
    glBindVertexArray(0);
}

GlDebugLinePass::~GlDebugLinePass() {
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

void GlDebugLinePass::Draw(const DebugLines* lines, const Camera* camera, RenderStats& stats) {
    if (!lines || lines->Lines().empty() || !camera) return;
    // Clearing keeps the capacity, so later frames with no more lines allocate nothing.
    vertices_.clear();
    for (const auto& line : lines->Lines()) {
        Vec4 c(line.colour.r, line.colour.g, line.colour.b, line.colour.a);
        // Both ends carry the same colour, so interpolation leaves the line uniform; 3 lines give
        // 6 vertices.
        vertices_.push_back({line.from, c});
        vertices_.push_back({line.to, c});
    }
    glUseProgram(program_);
    const Mat4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
    glUniformMatrix4fv(uniforms_.Location(program_, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(vao_);
    // The vertex array object does not hold the GL_ARRAY_BUFFER binding, and glBufferData writes
    // to whatever is bound there.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(LineVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    // Without the depth test, scene geometry cannot hide the lines. It is still off on return.
    glDisable(GL_DEPTH_TEST);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices_.size()));
    ++stats.drawCalls;
}

}  // namespace engine
