#pragma once
// The OpenGL 3.3 core renderer. Each frame it draws into the window: every enabled camera in
// increasing depth (clear, then the mesh renderers and skinned mesh renderers, lit by the first
// directional light with ambient and distance fog, or emissive, and then the particle effects),
// into a frame of its own at a share of the window's size when the 3D view is scaled and then
// scaled up to the window (GlUpscalePass); then the root canvases in drawing order (one
// batched draw of textured quads per canvas) and the debug lines through the first scene camera,
// at the window's full size. A picture read back (screenshots, pixel checks) is the frame drawn
// again, at the same scale, into an off-screen frame of the window's size. Needs a current GL
// context.
#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

class Engine;

class GlRenderer final : public Renderer {
public:
    explicit GlRenderer(Engine& engine);
    ~GlRenderer() override;

    void Render(int width, int height) override;
    const RenderStats& LastStats() const override;
    bool SaveScreenshot(const std::string& file, std::string* error) override;
    uint32_t ReadPixel(int x, int y) override;
    void SetRenderScale(float scale) override;
    void SetDynamicRenderScale(double refreshSeconds) override;
    float RenderScale() const override;
    bool LastFrameDone() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
