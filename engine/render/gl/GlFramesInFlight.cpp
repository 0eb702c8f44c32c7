/*
 * Limits how far the CPU runs ahead of the rasteriser, using one fence per frame: the older in
 * slot 0, the newest in slot 1.
 */
#include "engine/render/gl/GlFramesInFlight.h"

namespace engine {

void GlFramesInFlight::Wait(size_t frames) {
#ifndef __EMSCRIPTEN__
    for (size_t i = 0; i < frames; ++i) {
        if (GLsync oldest = fences_[0]) {
            glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);  // a second at most
            glDeleteSync(oldest);
        }
        // Wait(1) retires the older frame and frees slot 1 for Submit; Wait(2) drains both.
        fences_[0] = fences_[1];
        fences_[1] = nullptr;
    }
#else
    (void)frames;
#endif
}

void GlFramesInFlight::Submit() {
#ifndef __EMSCRIPTEN__
    fences_[1] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Flushing sends the fence on its way, so LastDone can poll without flushing.
    glFlush();
#endif
}

bool GlFramesInFlight::LastDone() const {
#ifndef __EMSCRIPTEN__
    if (!fences_[1]) return true;
    GLint status = GL_SIGNALED;
    glGetSynciv(fences_[1], GL_SYNC_STATUS, 1, nullptr, &status);
    return status == GL_SIGNALED;
#else
    return true;
#endif
}

}  // namespace engine
