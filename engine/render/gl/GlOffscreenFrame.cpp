/*
 * Keeps one frame buffer with its colour texture and depth buffer at the last size asked for.
 * Ensure returns at once when the size is unchanged, else deletes all three objects and makes them
 * again.
 */
#include "engine/render/gl/GlOffscreenFrame.h"

#include <stdexcept>

namespace engine {

// A remake leaves the new frame buffer bound, an early return binds nothing, so callers bind the
// target they want afterwards.
void GlOffscreenFrame::Ensure(int width, int height) {
    if (width == width_ && height == height_ && fbo_) return;
    Delete();
    width_ = width;
    height_ = height;
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    // Depth alone: nothing draws with a stencil, and clearing depth beside one would keep it.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenTextures(1, &colourTexture_);
    glBindTexture(GL_TEXTURE_2D, colourTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and with level 0 alone the texture would be
    // incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("the off-screen frame buffer is incomplete");
}

void GlOffscreenFrame::Delete() {
    // The frame buffer's name stands for all three objects, so a second call does nothing.
    if (!fbo_) return;
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &colourTexture_);
    glDeleteRenderbuffers(1, &depthBuffer_);
    fbo_ = colourTexture_ = depthBuffer_ = 0;
    width_ = height_ = 0;
}

}  // namespace engine
