/*
 * Turns GLSL source text into a linked program in three steps: each stage is compiled with the
 * defines spliced in, then both are attached and linked. Each failure path deletes the GL objects
 * made so far before it throws, so the caller owns something only when a program is returned.
 */
#include "engine/render/gl/GlShaderProgram.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {

GLuint CompileStage(GLenum kind, const char* source, std::string_view defines) {
    GLuint shader = glCreateShader(kind);
    std::string text = GlShaderSource(source);
    // The defines go right after the version line, which must stay first.
    if (!defines.empty()) text.insert(text.find('\n') + 1, defines);
    const char* code = text.c_str();
    // A null length array tells GL that the string ends at its terminator. GL copies the text, so
    // it need not outlive this call.
    glShaderSource(shader, 1, &code, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader does not compile: ") + log);
    }
    return shader;
}

}  // namespace

GLuint LinkShaderProgram(const char* vertexSource, const char* fragmentSource, std::string_view defines) {
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource, defines);
    GLuint fs = 0;
    try {
        fs = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, defines);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it once the program it is attached to is
    // gone.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("shader program does not link: ") + log);
    }
    return program;
}

}  // namespace engine
