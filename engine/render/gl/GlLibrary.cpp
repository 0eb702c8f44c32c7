#include "engine/render/gl/GlLibrary.h"

#include "engine/core/SharedLibrary.h"
#include "engine/render/gl/GlApi.h"

// Every GL function the renderer calls. A call to one missing here fails the link with an
// undefined epoxy_gl... pointer: add it to the list.
#define PUFFRUN_GL_FUNCTIONS(X) \
    X(glActiveTexture) X(glAttachShader) X(glBindBuffer) X(glBindFramebuffer)                      \
    X(glBindRenderbuffer) X(glBindSampler) X(glBindTexture) X(glBindVertexArray)                   \
    X(glBlendFuncSeparate) X(glBufferData) X(glBufferSubData) X(glCheckFramebufferStatus)          \
    X(glClear) X(glClearColor) X(glClientWaitSync) X(glCompileShader) X(glCreateProgram)           \
    X(glCreateShader) X(glCullFace) X(glDeleteBuffers) X(glDeleteFramebuffers) X(glDeleteProgram)  \
    X(glDeleteQueries) X(glDeleteRenderbuffers) X(glDeleteSamplers) X(glDeleteShader)              \
    X(glDeleteSync) X(glDeleteTextures) X(glDeleteVertexArrays) X(glDepthFunc) X(glDepthMask)      \
    X(glDisable) X(glDrawArrays) X(glDrawArraysInstanced) X(glDrawBuffer) X(glDrawBuffers)         \
    X(glDrawElements) X(glDrawElementsInstanced) X(glEnable) X(glEnableVertexAttribArray)          \
    X(glFenceSync) X(glFlush) X(glFramebufferRenderbuffer) X(glFramebufferTexture2D)               \
    X(glFrontFace) X(glGenBuffers) X(glGenFramebuffers) X(glGenQueries) X(glGenRenderbuffers)      \
    X(glGenSamplers) X(glGenTextures) X(glGenVertexArrays) X(glGetInteger64v)                      \
    X(glGetProgramInfoLog) X(glGetProgramiv) X(glGetQueryObjectiv) X(glGetQueryObjectui64v)        \
    X(glGetShaderInfoLog) X(glGetShaderiv) X(glGetSynciv) X(glGetUniformLocation) X(glLinkProgram) \
    X(glPixelStorei) X(glQueryCounter) X(glReadBuffer) X(glReadPixels) X(glRenderbufferStorage)    \
    X(glSamplerParameteri) X(glScissor) X(glShaderSource) X(glTexImage2D) X(glTexParameterfv)      \
    X(glTexParameteri) X(glTexSubImage2D) X(glUniform1f) X(glUniform1i) X(glUniform2f)             \
    X(glUniform3f) X(glUniform3fv) X(glUniform4f) X(glUniformMatrix3fv) X(glUniformMatrix4fv)      \
    X(glUseProgram) X(glVertexAttribDivisor) X(glVertexAttribPointer) X(glViewport)

// epoxy's header declares a pointer epoxy_glX for each function glX and turns calls of glX into
// calls through it. The pointers live here, so the program links without the library; loading
// it copies epoxy's own pointers in. Until the context's first call each of those is epoxy's
// stub that finds the driver's function, keeps it in epoxy's pointer and calls it; after that the
// stub only passes the call on.
#define PUFFRUN_GL_DEFINE(name) decltype(epoxy_##name) epoxy_##name = nullptr;
PUFFRUN_GL_FUNCTIONS(PUFFRUN_GL_DEFINE)
#undef PUFFRUN_GL_DEFINE

namespace engine {

namespace {
constexpr const char* kEpoxyFile = "libepoxy.so.0";

struct Loaded {
    bool ok = false;
    std::string error;
};

Loaded Load() {
    Loaded loaded;
    std::string reason;
    // The pointers copied from it must stay good: the library stays open.
    const SharedLibrary library = SharedLibrary::Open(kEpoxyFile, &reason);
    if (!library.IsOpen()) {
        loaded.error = std::string("cannot load ") + kEpoxyFile + ": " + reason;
        return loaded;
    }
#define PUFFRUN_GL_LOAD(name)                                                                    \
    if (const auto* pointer = static_cast<decltype(epoxy_##name)*>(library.Find("epoxy_" #name, &loaded.error))) \
        epoxy_##name = *pointer;                                                                 \
    else                                                                                         \
        return loaded;
    PUFFRUN_GL_FUNCTIONS(PUFFRUN_GL_LOAD)
#undef PUFFRUN_GL_LOAD
    loaded.ok = true;
    return loaded;
}
}  // namespace

bool LoadGlLibrary(std::string* error) {
    static const Loaded loaded = Load();
    if (!loaded.ok && error) *error = loaded.error;
    return loaded.ok;
}

}  // namespace engine
