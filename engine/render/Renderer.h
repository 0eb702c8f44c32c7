#pragma once
// The drawing half of the engine, as the host sees it. The desktop host makes the OpenGL renderer
// and calls Render once a frame in FramePhase::Render; the headless host makes none, so nothing is
// drawn and nothing is spent on drawing.
#include <cstdint>
#include <string>

#include "engine/core/EngineService.h"

namespace engine {

struct RenderStats {
    int drawCalls = 0;
    int uiDrawCalls = 0;
    int triangles = 0;
    int particleDrawCalls = 0;  // one per particle effect drawn, per camera
    int particles = 0;
    int instancedDrawCalls = 0;  // draws of an instanced mesh renderer (counted in drawCalls too)
    int instances = 0;           // the copies those draws drew
    int culled = 0;  // meshes left out of a camera's view or the shadow map, wholly outside it
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the cameras' views, then the UI canvases, then the debug lines, into a frame of
    // `width` x `height` pixels.
    virtual void Render(int width, int height) = 0;
    virtual const RenderStats& LastStats() const = 0;
    // Writes the picture of the last rendered frame as a PNG; false (with the reason in `error`) on
    // failure or before the first frame.
    virtual bool SaveScreenshot(const std::string& file, std::string* error) = 0;
    // Reads one pixel of that picture (x from the left, y from the bottom) as 0xRRGGBBAA; 0 before
    // the first frame.
    virtual uint32_t ReadPixel(int x, int y) = 0;

    // The 3D view (the cameras' scenes) is drawn at a share of the frame's size in each direction
    // and scaled up to it; the UI is drawn over it at the full size. A fixed scale, clamped to
    // 0.5..1 (1, the default: no scaling):
    virtual void SetRenderScale(float scale) = 0;
    // Or a scale chosen from the frames' draw times against a display refreshing every
    // `refreshSeconds` (see RenderScaleController); a renderer that cannot time its frames keeps
    // its fixed scale.
    virtual void SetDynamicRenderScale(double refreshSeconds) = 0;
    // The scale the last frame was drawn at.
    virtual float RenderScale() const = 0;
    // Whether the last frame drawn has left the rasteriser, ready to be shown (true before the
    // first frame, and where the renderer cannot tell).
    virtual bool LastFrameDone() = 0;
};

}  // namespace engine
