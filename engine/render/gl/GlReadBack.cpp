/*
 * Copies pixels from a frame buffer into memory, for a packed value or a PNG file. Both functions
 * leave the read binding at 0.
 */
#include "engine/render/gl/GlReadBack.h"

#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

uint32_t ReadFramePixel(GLuint fbo, int x, int y) {
    uint8_t p[4] = {0, 0, 0, 0};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Widened before shifting, so a red of 128 or more cannot reach an int's sign bit: red 255,
    // green 128, blue 0, alpha 255 give 0xFF8000FF.
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

bool SaveFramePng(GLuint fbo, int width, int height, const std::string& file, std::string* error) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // Rows are packed without padding, matching the stride of `width * 4` bytes given to the PNG
    // writer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the picture is opaque
    // GL rows run bottom-up; PNG rows top-down.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4)) {
        if (error) *error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace engine
