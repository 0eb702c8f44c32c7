#pragma once
// The vertices a canvas hands to the renderer: textured, coloured quads (four vertices each, in the
// order bottom-left, top-left, top-right, bottom-right) in the canvas's world space, all sampling the
// one UI atlas so that a canvas is a single draw call.
#include <cstdint>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

struct UiVertex {
    Vec3 position;
    Vec2 uv;
    uint32_t colour;  // RGBA8, red in the lowest byte
    // A text's glyph samples a distance field (see Font): `edges` holds the atlas alpha on the fill's
    // edge and on the outline's outer edge (equal without an outline). A picture has (0, 0) and is
    // drawn as its texels are.
    Vec2 edges{0, 0};
    uint32_t outlineColour = 0;
    uint32_t shadowColour = 0;  // transparent: no shadow
    Vec2 shadowUv{0, 0};        // added to `uv` to sample the shadow: the outlined glyph, shifted
};

// How a glyph's quad is drawn beyond its fill; the colours are packed like UiVertex::colour.
struct UiGlyphStyle {
    Vec2 edges;
    uint32_t outlineColour = 0;
    uint32_t shadowColour = 0;
    Vec2 shadowUv{0, 0};
};

inline uint32_t PackColour(const Rgba& c) {
    auto byte = [](float v) { return static_cast<uint32_t>((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f + 0.5f); };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

struct UiMesh {
    std::vector<UiVertex> vertices;
    void Clear() { vertices.clear(); }
    size_t QuadCount() const { return vertices.size() / 4; }
};

}  // namespace engine
