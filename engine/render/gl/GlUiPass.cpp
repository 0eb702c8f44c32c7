/*
 * Builds one quad mesh from the canvas trees each frame and draws it with one indexed call per
 * canvas that has quads. Draw lays the canvases out, walks each tree to append quads, and notes
 * which run of quads belongs to which canvas; then the atlas and the mesh go to GL and the runs
 * are drawn in canvas order. The walk has to come before the atlas upload, because graphics
 * receive the atlas while they add their quads and may put new content into it.
 */
#include "engine/render/gl/GlUiPass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/gl/GlShaderProgram.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiRegistry.h"

namespace engine {

namespace {

// Locations 0 to 6 have to match the order of uiAttributes in the constructor. The three colours
// are stored as bytes and reach the shader already scaled to 0..1.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aEdges;
layout(location = 4) in vec4 aOutlineColour;
layout(location = 5) in vec4 aShadowColour;
layout(location = 6) in vec2 aShadowUv;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColour;
out vec2 vEdges;
out vec4 vOutlineColour;
out vec4 vShadowColour;
out vec2 vShadowUv;
void main() {
    vUv = aUv;
    vColour = aColour;
    vEdges = aEdges;
    vOutlineColour = aOutlineColour;
    vShadowColour = aShadowColour;
    vShadowUv = aShadowUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
})";

// Pictures are drawn as their texels. A glyph's alpha is a distance field: the fill is what lies
// inside its edge value, the outline the band between that and the outer edge value, the shadow
// the outlined glyph sampled a shadow offset away; each edge is smoothed over one screen pixel.
// They are laid fill over outline over shadow with premultiplied colours, then unpremultiplied for
// the blend the UI pass uses.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
in vec2 vEdges;
in vec4 vOutlineColour;
in vec4 vShadowColour;
in vec2 vShadowUv;
uniform sampler2D uAtlas;
out vec4 fragColour;
float Inside(float field, float edge, float perPixel) {
    return clamp((field - edge) / perPixel + 0.5, 0.0, 1.0);
}
void main() {
    vec4 texel = texture(uAtlas, vUv);
    // Taken before any branch, where derivatives are defined.
    float field = texel.a;
    float perPixel = max(fwidth(field), 1.0 / 255.0);
    if (vEdges.x <= 0.0) {
        fragColour = texel * vColour;
        return;
    }
    float fill = Inside(field, vEdges.x, perPixel);
    float outer = max(Inside(field, vEdges.y, perPixel), fill);
    vec4 glyph = vec4(vColour.rgb * vColour.a, vColour.a) * fill +
                 vec4(vOutlineColour.rgb * vOutlineColour.a, vOutlineColour.a) * (outer - fill);
    if (vShadowColour.a > 0.0) {
        float shadow = Inside(textureLod(uAtlas, vUv + vShadowUv, 0.0).a, vEdges.y, perPixel);
        glyph += vec4(vShadowColour.rgb * vShadowColour.a, vShadowColour.a) * shadow * (1.0 - glyph.a);
    }
    fragColour = glyph.a > 0.0 ? vec4(glyph.rgb / glyph.a, glyph.a) : vec4(0.0);
})";

// Walks a canvas tree in hierarchy order, carrying the groups' alpha down, and lets each graphic
// add its quads.
void PopulateTree(SceneObject& object, const CanvasGroup::State& outer, UiMesh& mesh, UiAtlas& atlas) {
    // An inactive object ends the walk for its whole subtree.
    if (!object.ActiveInHierarchy()) return;
    // A copy, so that a group found here affects this object and its descendants but not its
    // siblings, which still get the caller's state.
    CanvasGroup::State state = outer;
    if (auto* group = object.GetComponent<CanvasGroup>()) state = group->Apply(outer);
    // Nothing below is visited either, so a nested group cannot make part of a fully faded subtree
    // visible again.
    if (state.alpha <= 0) return;
    // An object's own graphics are added before its children's. With the depth test off, later
    // quads paint over earlier ones, so children appear on top of their parent.
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* graphic = dynamic_cast<Graphic*>(object.GetComponentAt(i));
            graphic && graphic->IsActiveAndEnabled())
            graphic->Populate(mesh, atlas, state.alpha);
    for (size_t i = 0; i < object.ChildCount(); ++i) PopulateTree(*object.GetChild(i), state, mesh, atlas);
}

}  // namespace

GlUiPass::GlUiPass(Engine& engine) : engine_(engine), program_(LinkShaderProgram(kUiVertex, kUiFragment)) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    // Has to be bound before the attribute pointers are set: each glVertexAttribPointer call
    // records the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The UI vertex's attributes, in the order of the UI shader's locations.
    struct UiAttribute {
        GLint size;
        GLenum type;
        GLboolean normalised;
        size_t offset;
    };
    const UiAttribute uiAttributes[] = {
        {3, GL_FLOAT, GL_FALSE, offsetof(UiVertex, position)},
        {2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, uv)},
        {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, colour)},
        {2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, edges)},
        {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, outlineColour)},
        {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, shadowColour)},
        {2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, shadowUv)},
    };
    for (GLuint location = 0; location < std::size(uiAttributes); ++location) {
        const UiAttribute& a = uiAttributes[location];
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, a.size, a.type, a.normalised, sizeof(UiVertex),
                              reinterpret_cast<const void*>(a.offset));
    }
    // The index buffer binding is part of the vertex array's state, so it is made while vao_ is
    // still bound; binding vao_ later brings it back.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBindVertexArray(0);

    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    // The texture has no mipmaps, and GL's default minifying filter needs them; without this
    // setting the texture would be incomplete and could not be sampled. Its storage is made by the
    // first UploadAtlas.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlUiPass::~GlUiPass() {
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteTextures(1, &atlasTexture_);
}

// Compares the atlas's version with the one last uploaded, so a frame that changed nothing in the
// atlas costs no transfer.
void GlUiPass::UploadAtlas() {
    UiAtlas& atlas = engine_.Service<UiAtlas>();
    if (atlas.Version() == atlasVersion_) return;
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    auto [first, end] = atlas.TakeDirtyRows();
    // Zero is the member's starting value and means that the texture has no storage yet: the whole
    // atlas goes up and the dirty range is not needed.
    if (atlasVersion_ == 0) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, UiAtlas::kSize, UiAtlas::kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     atlas.Pixels().data());
    } else if (end > first) {
        // Only the rows that new pictures or glyphs went into.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // The range is half open, at 4 bytes a texel: with first 10 and end 14, four rows are
        // sent, read from 10 * kSize * 4 bytes into the pixels.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, UiAtlas::kSize, end - first, GL_RGBA, GL_UNSIGNED_BYTE,
                        atlas.Pixels().data() + static_cast<size_t>(first) * UiAtlas::kSize * 4);
    }
    atlasVersion_ = atlas.Version();
}

// Leaves vao_ bound, which the draw calls in Draw rely on.
void GlUiPass::UploadQuads() {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (mesh_.QuadCount() > quadCapacity_) {
        // At least doubling keeps reallocations rare while the UI grows: from a capacity of 100
        // quads, a mesh of 120 gives 200, and a mesh of 250 gives 250.
        quadCapacity_ = std::max(mesh_.QuadCount(), quadCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCapacity_ * 4 * sizeof(UiVertex)), nullptr,
                     GL_DYNAMIC_DRAW);
        // The indices depend only on a quad's number, not on its content, so they are written for
        // the full capacity here and stay valid until the next growth.
        std::vector<uint32_t> indices(quadCapacity_ * 6);
        for (uint32_t q = 0; q < quadCapacity_; ++q) {
            const uint32_t b = q * 4;
            // Two triangles sharing the diagonal from corner 0 to corner 2. Quad 2 starts at
            // vertex 8 and gives 8, 9, 10 and 8, 10, 11.
            const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy(quad, quad + 6, &indices[q * 6]);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(mesh_.vertices.size() * sizeof(UiVertex)),
                    mesh_.vertices.data());
}

void GlUiPass::Draw(int width, int height, RenderStats& stats) {
    auto* registry = engine_.FindService<UiRegistry>();
    if (!registry) return;
    // Layout runs before any graphic is asked for its quads.
    registry->LayoutAll();
    registry->SortedRootCanvases(canvases_);
    UiAtlas& atlas = engine_.Service<UiAtlas>();
    mesh_.Clear();
    canvasRanges_.clear();
    for (Canvas* canvas : canvases_) {
        size_t first = mesh_.QuadCount();
        // A canvas may sit below other objects. The walk starts at the canvas itself, so the
        // groups above it are resolved here and passed in as the starting state.
        CanvasGroup::State outside;
        if (SceneObject* parent = canvas->GetSceneObject()->Parent()) outside = CanvasGroup::Resolve(*parent);
        PopulateTree(*canvas->GetSceneObject(), outside, mesh_, atlas);
        // Added for empty canvases too, so that canvasRanges_ and canvases_ share the same index
        // in the drawing loop.
        canvasRanges_.emplace_back(first, mesh_.QuadCount() - first);
    }
    // Returns before any GL state is touched. An atlas change is still picked up by a later frame
    // with quads, since atlasVersion_ has not moved.
    if (mesh_.vertices.empty()) return;
    UploadAtlas();
    UploadQuads();
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glUniform1i(uniforms_.Location(program_, "uAtlas"), 0);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one, so that coverage adds up correctly in the frame: 0.5
    // over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where GL_SRC_ALPHA would give 0.25 + 0.25 = 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const Vec2 screen(static_cast<float>(width), static_cast<float>(height));
    for (size_t c = 0; c < canvases_.size(); ++c) {
        auto [first, count] = canvasRanges_[c];
        if (count == 0) continue;
        const Mat4 viewProjection = canvases_[c]->ViewProjection(screen);
        glUniformMatrix4fv(uniforms_.Location(program_, "uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        // The last argument is a byte offset into the index buffer: a run starting at quad 10
        // begins at index 60, which is byte 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * 6 * sizeof(uint32_t)));
        ++stats.drawCalls;
        ++stats.uiDrawCalls;
        stats.triangles += static_cast<int>(count * 2);
    }
    // Blending is switched back off, but the depth test stays disabled for whatever draws next.
    glDisable(GL_BLEND);
}

}  // namespace engine
