#pragma once
// Reading a frame buffer's picture back from GL: one pixel, or the whole picture as a PNG. Needs a
// current GL context.
#include <cstdint>
#include <string>

#include "engine/render/gl/GlApi.h"

namespace engine {

// The pixel at (x, y) (y from the bottom) as 0xRRGGBBAA.
uint32_t ReadFramePixel(GLuint fbo, int x, int y);
// The `width` x `height` picture, opaque, as a PNG; false with the reason in `error`.
bool SaveFramePng(GLuint fbo, int width, int height, const std::string& file, std::string* error);

}  // namespace engine
