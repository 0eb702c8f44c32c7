/*
 * Draws a texture over the whole viewport from six vertices made in the shader, through one of two
 * sampler objects picked by how the source and target sizes divide.
 */
#include "engine/render/gl/GlUpscalePass.h"

#include "engine/render/gl/GlShaderProgram.h"

namespace engine {

namespace {

// The clip square as two triangles.
const char* kUpscaleVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    const vec2 corners[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(0, 1), vec2(0, 1), vec2(1, 0), vec2(1, 1));
    vUv = corners[gl_VertexID];
    gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
})";

const char* kUpscaleFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uFrame;
out vec4 fragColour;
void main() { fragColour = texture(uFrame, vUv); })";

GLuint MakeSampler(GLint filter) {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
    // The outermost pixels are filtered with their own edge, not the opposite one.
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return sampler;
}

}  // namespace

GlUpscalePass::GlUpscalePass()
    : program_(LinkShaderProgram(kUpscaleVertex, kUpscaleFragment)),
      nearest_(MakeSampler(GL_NEAREST)),
      linear_(MakeSampler(GL_LINEAR)) {
    glUseProgram(program_);
    // A uniform's value stays with its program, so setting it once is enough as long as Draw keeps
    // using unit 0.
    glUniform1i(glGetUniformLocation(program_, "uFrame"), 0);
    glUseProgram(0);
    // The core profile refuses to draw without a bound vertex array, even an empty one.
    glGenVertexArrays(1, &vao_);
}

GlUpscalePass::~GlUpscalePass() {
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteSamplers(1, &nearest_);
    glDeleteSamplers(1, &linear_);
}

bool GlUpscalePass::Repeats(int sourceWidth, int sourceHeight, int width, int height) {
    // The zero checks come first because they guard the remainders. For a 1920 x 1080 target, 960
    // x 540 divides evenly and repeats; 1280 x 720 leaves 640 and does not.
    return sourceWidth > 0 && sourceHeight > 0 && width % sourceWidth == 0 && height % sourceHeight == 0;
}

void GlUpscalePass::Draw(GLuint colourTexture, int sourceWidth, int sourceHeight, int width, int height) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, colourTexture);
    glBindSampler(0, Repeats(sourceWidth, sourceHeight, width, height) ? nearest_ : linear_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    // A bound sampler overrides the filter of any texture on its unit, so leaving it there would
    // affect later passes.
    glBindSampler(0, 0);
}

}  // namespace engine
