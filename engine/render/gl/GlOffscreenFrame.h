#pragma once
// A frame buffer of our own: a colour texture (linearly filtered, so it can be scaled up) and a
// depth buffer, made or remade at the size asked for. Needs a current GL context.
#include "engine/render/gl/GlApi.h"

namespace engine {

class GlOffscreenFrame {
public:
    GlOffscreenFrame() = default;
    ~GlOffscreenFrame() { Delete(); }
    GlOffscreenFrame(const GlOffscreenFrame&) = delete;
    GlOffscreenFrame& operator=(const GlOffscreenFrame&) = delete;

    // Makes the frame `width` x `height` unless it is already; throws if GL cannot complete it.
    void Ensure(int width, int height);
    void Delete();
    GLuint Fbo() const { return fbo_; }
    GLuint ColourTexture() const { return colourTexture_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    GLuint fbo_ = 0, colourTexture_ = 0, depthBuffer_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
