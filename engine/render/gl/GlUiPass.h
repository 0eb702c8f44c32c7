#pragma once
// The root canvases in drawing order over the frame, at the frame's full size: the canvases'
// graphics add their quads to one mesh (carrying their groups' alpha down), the UI atlas is
// uploaded where it changed, and each canvas is one batched draw of textured quads, blended, with
// glyphs shaded from their distance fields. Needs a current GL context.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlUniformCache.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class Engine;

class GlUiPass {
public:
    explicit GlUiPass(Engine& engine);
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    void Draw(int width, int height, RenderStats& stats);

private:
    void UploadAtlas();
    void UploadQuads();

    Engine& engine_;
    GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLuint atlasTexture_ = 0;
    uint64_t atlasVersion_ = 0;
    size_t quadCapacity_ = 0;
    GlUniformCache uniforms_;
    UiMesh mesh_;
    std::vector<Canvas*> canvases_;
    std::vector<std::pair<size_t, size_t>> canvasRanges_;  // first quad, quad count
};

}  // namespace engine
