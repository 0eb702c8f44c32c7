#pragma once
// One RGBA texture for everything the UI draws: a white pixel for plain rectangles, the sprites'
// pictures and the font's glyphs, packed in shelves and rasterised once, when first drawn. The
// renderer uploads it again whenever Version() changes. Lives as Engine::Service<UiAtlas>().
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Types.h"

namespace engine {

class Sprite;

// Texture coordinates of a packed picture: min and max corner, v up.
struct AtlasRegion {
    Vec2 uvMin{0, 0};
    Vec2 uvMax{0, 0};
    bool valid = false;
};

class UiAtlas final : public EngineService {
public:
    static constexpr int kSize = 2048;

    UiAtlas();
    // Packs a picture of width x height RGBA8 pixels (rows from the top); an invalid region when
    // the atlas is full (logged once).
    AtlasRegion Add(int width, int height, const uint8_t* rgba);
    const AtlasRegion& WhitePixel() const { return white_; }
    // The region of a sprite, rasterised on first use.
    const AtlasRegion& SpriteRegion(const Sprite& sprite);

    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    uint64_t Version() const { return version_; }
    // The rows written since the last call, [first, end); empty when nothing changed. The renderer
    // uploads only those.
    std::pair<int, int> TakeDirtyRows();

private:
    std::vector<uint8_t> pixels_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    AtlasRegion white_;
    std::unordered_map<uint64_t, AtlasRegion> sprites_;  // by the sprite's InstanceId()
    uint64_t version_ = 1;
    int dirtyBegin_ = 0, dirtyEnd_ = 0;
    bool fullLogged_ = false;
};

}  // namespace engine
