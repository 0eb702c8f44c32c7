#pragma once
// Compiles and links a vertex and a fragment shader written in GLSL 3.30 (turned into GLSL ES where
// the context is ES) into one program; a compile or link error throws with the driver's log.
// `defines` ("#define NAME\n" lines) go right after the version line of both stages, so one source
// can be built into several programs.
#include <string_view>

#include "engine/render/gl/GlApi.h"

namespace engine {

GLuint LinkShaderProgram(const char* vertexSource, const char* fragmentSource, std::string_view defines = {});

}  // namespace engine
