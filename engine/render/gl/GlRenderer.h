#pragma once
// The OpenGL 3.3 core renderer. Each frame it draws, into an off-screen frame of the window's size:
// every enabled camera in increasing depth (clear, then the mesh renderers and skinned mesh
// renderers, lit by the first directional light with ambient and distance fog, or emissive, and
// then the particle effects), then the root canvases in drawing order (one batched draw of
// textured quads per canvas), then the debug lines through the first scene camera; and then copies
// the frame to the window. The frame stays readable for screenshots and pixel checks. Needs a
// current GL context.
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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
