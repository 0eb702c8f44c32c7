#pragma once
// Scales the 3D view's frame up to the frame bound now: a rectangle over the whole viewport that
// samples the view's colour texture. Where the viewport is a whole multiple of the view's size in
// both directions (a view at half the window's size), each view pixel becomes a block of equal
// window pixels (nearest filtering): the picture is the view's own, as sharp as drawn, and a
// software rasteriser fills it in about half the time of a linear filter. At any other ratio the
// filter is linear, so that no column or row of view pixels shows wider than its neighbours.
// Needs a current GL context.
#include "engine/render/gl/GlApi.h"

namespace engine {

class GlUpscalePass {
public:
    GlUpscalePass();
    ~GlUpscalePass();
    GlUpscalePass(const GlUpscalePass&) = delete;
    GlUpscalePass& operator=(const GlUpscalePass&) = delete;

    // True when a `sourceWidth` x `sourceHeight` view is scaled up to `width` x `height` by
    // repeating its pixels.
    static bool Repeats(int sourceWidth, int sourceHeight, int width, int height);

    // Fills the viewport (`width` x `height`) with `colourTexture` (`sourceWidth` x
    // `sourceHeight`); leaves depth, blending and culling off.
    void Draw(GLuint colourTexture, int sourceWidth, int sourceHeight, int width, int height);

private:
    GLuint program_ = 0;
    GLuint vao_ = 0;  // no attributes: the corners come from the vertex index
    GLuint nearest_ = 0, linear_ = 0;  // samplers, so that the texture's own filter stays as it is
};

}  // namespace engine
