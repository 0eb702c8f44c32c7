#pragma once
// The UI font (DejaVu Sans), its glyphs baked at one pixel height into the UI atlas on first use and
// scaled for other sizes. A glyph is baked as a distance field in the alpha: the value falls with the
// distance out from the glyph's edge, so the shader draws sharp edges at any size and an outline or
// a shadow from the same texels. Lives as Engine::Service<Font>(); loading it costs nothing until a text
// is drawn. A missing font file is logged once and texts then draw nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/ui/UiAtlas.h"

namespace engine {

class Engine;

class Font final : public EngineService {
public:
    static constexpr float kBakePixels = 48;
    // Baked pixels of field around each glyph's box: the farthest out an outline or a shadow reaches.
    static constexpr int kFieldPadding = 8;
    // The field's value on the glyph's edge, and how much it grows per baked pixel inwards (it is
    // 0 a padding's width out).
    static constexpr unsigned char kFieldEdge = 128;
    static constexpr float kFieldPerPixel = 16;
    static constexpr const char* kDefaultFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    struct Glyph {
        AtlasRegion region;
        // The field's bitmap, kFieldPadding wider than the glyph's box on every side.
        Vec2 offset{0, 0};  // of the bitmap's bottom-left from the pen on the baseline, baked pixels
        Vec2 size{0, 0};    // bitmap size, baked pixels
        float advance = 0;  // baked pixels
    };

    explicit Font(Engine& engine);
    ~Font() override;

    bool Loaded();
    // Baked-pixel metrics; multiply by size / kBakePixels.
    float Ascent();
    float Descent();  // negative
    float LineGap();
    const Glyph& GetGlyph(uint32_t codepoint);
    float Kerning(uint32_t left, uint32_t right);

private:
    bool Load();

    Engine& engine_;
    bool tried_ = false;
    bool ok_ = false;
    std::vector<unsigned char> data_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    float scale_ = 1;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::vector<uint8_t> scratch_;
};

}  // namespace engine
