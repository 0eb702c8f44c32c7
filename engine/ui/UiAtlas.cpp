/*
 * Packs pictures into one square RGBA texture, left to right on shelves that stack down the rows.
 * Add() copies the pixels, widens the range of dirty rows and raises the version; TakeDirtyRows()
 * hands that range over and clears it. SpriteRegion() rasterises a sprite on its first request and
 * afterwards answers from the cache.
 */
#include "engine/ui/UiAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"

namespace engine {

UiAtlas::UiAtlas() : pixels_(static_cast<size_t>(kSize) * kSize * 4, 0) {
    const uint8_t white[4 * 4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    AtlasRegion block = Add(4, 4, white);
    // Sample the centre of the block, so filtering never reaches a neighbour.
    Vec2 centre = (block.uvMin + block.uvMax) * 0.5f;
    // Both corners are the same point, so a quad using this region samples plain white all over.
    white_ = AtlasRegion{centre, centre, true};
}

AtlasRegion UiAtlas::Add(int width, int height, const uint8_t* rgba) {
    const int pad = 1;
    // The picture doesn't fit on this shelf, so a new one starts below the tallest picture so far,
    // one pixel apart.
    if (shelfX_ + width + pad > kSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + pad;
        shelfHeight_ = 0;
    }
    if (width > kSize || shelfY_ + height > kSize) {
        if (!fullLogged_) Log::Error("UI atlas is full; further pictures are not drawn");
        fullLogged_ = true;
        // The default region is returned and no shelf space is used up; the error is logged only
        // once.
        return AtlasRegion{};
    }
    const int x = shelfX_, y = shelfY_;
    for (int row = 0; row < height; ++row)
        std::memcpy(&pixels_[(static_cast<size_t>(y + row) * kSize + static_cast<size_t>(x)) * 4],
                    rgba + static_cast<size_t>(row) * static_cast<size_t>(width) * 4,
                    static_cast<size_t>(width) * 4);
    // Equal ends mean nothing is dirty. Starting at y keeps the minimum below from stretching the
    // range up to row 0.
    if (dirtyBegin_ == dirtyEnd_) dirtyBegin_ = dirtyEnd_ = y;
    dirtyBegin_ = std::min(dirtyBegin_, y);
    dirtyEnd_ = std::max(dirtyEnd_, y + height);
    shelfX_ += width + pad;
    shelfHeight_ = std::max(shelfHeight_, height);
    ++version_;
    // Rows are stored top row first (texture row 0 is v = 0), so the picture's bottom-left corner,
    // uvMin, has the larger v.
    const float s = 1.0f / kSize;
    return AtlasRegion{Vec2(static_cast<float>(x) * s, static_cast<float>(y + height) * s),
                       Vec2(static_cast<float>(x + width) * s, static_cast<float>(y) * s), true};
}

std::pair<int, int> UiAtlas::TakeDirtyRows() {
    // The end row is exclusive, and an empty range comes back as (0, 0).
    std::pair<int, int> rows{dirtyBegin_, dirtyEnd_};
    dirtyBegin_ = dirtyEnd_ = 0;
    return rows;
}

const AtlasRegion& UiAtlas::SpriteRegion(const Sprite& sprite) {
    auto it = sprites_.find(sprite.InstanceId());
    if (it != sprites_.end()) return it->second;
    std::vector<uint8_t> pixels = sprite.Rasterise();
    // The cache key is the instance id, so later changes to the sprite's fields don't redraw it. A
    // region from a failed Add() is cached too and not tried again.
    return sprites_.emplace(sprite.InstanceId(), Add(sprite.Width(), sprite.Height(), pixels.data()))
        .first->second;
}

}  // namespace engine
