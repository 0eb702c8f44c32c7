#pragma once
// The OpenGL API the renderer draws with: OpenGL 3.3 core through epoxy on the desktop, OpenGL ES
// 3.0 (WebGL 2) in the browser, where PUFFRUN_GLES is defined. Shaders are written once in GLSL
// 3.30; GlShaderSource gives the text to compile for the context at hand.
#include <string>
#include <string_view>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#define PUFFRUN_GLES 1
#else
#include <epoxy/gl.h>
#endif

namespace engine {

// The shader as written on the desktop. For GLSL ES 3.00 its "#version 330 core" line becomes the
// ES version line with default precisions (an ES fragment shader has none for floats, and neither
// stage has one for shadow samplers); the rest of the language the shaders use is common to both.
inline std::string GlShaderSource(const char* source) {
#ifdef PUFFRUN_GLES
    constexpr std::string_view kDesktopVersion = "#version 330 core";
    std::string_view text(source);
    if (text.starts_with(kDesktopVersion)) text.remove_prefix(kDesktopVersion.size());
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2D;\n"
           "precision highp sampler2DShadow;" +
           std::string(text);
#else
    return source;
#endif
}

}  // namespace engine
