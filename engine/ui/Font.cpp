/*
 * Loads the UI font through stb_truetype on first need and bakes glyphs into the UI atlas as
 * distance fields. The metrics, kerning and new glyphs go through Loaded, which runs Load once and
 * remembers the outcome; after a failure they come back as zeros and blank glyphs. Lengths are
 * font units times `scale_`, that is, baked pixels.
 */
#include "engine/ui/Font.h"

#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

struct Font::Impl {
    stbtt_fontinfo info;
};

Font::Font(Engine& engine) : engine_(engine) {}
// Defined here, where Impl is complete, because the unique_ptr has to be able to delete it.
Font::~Font() = default;

bool Font::Loaded() {
    if (!tried_) ok_ = Load();
    return ok_;
}

bool Font::Load() {
    // Set before anything can fail, so a failed load is neither retried nor logged again.
    tried_ = true;
    std::ifstream file(kDefaultFile, std::ios::binary);
    if (!file) {
        Log::Error(std::string("cannot open the UI font ") + kDefaultFile + "; texts are not drawn");
        return false;
    }
    // stb keeps a pointer into these bytes instead of copying them, so `data_` must stay unchanged
    // while `impl_` is in use.
    data_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    impl_ = std::make_unique<Impl>();
    if (data_.empty() ||
        !stbtt_InitFont(&impl_->info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
        Log::Error(std::string("the UI font ") + kDefaultFile + " is not a font; texts are not drawn");
        return false;
    }
    scale_ = stbtt_ScaleForPixelHeight(&impl_->info, kBakePixels);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * scale_;
    descent_ = static_cast<float>(descent) * scale_;
    lineGap_ = static_cast<float>(gap) * scale_;
    return true;
}

float Font::Ascent() {
    return Loaded() ? ascent_ : 0;
}
float Font::Descent() {
    return Loaded() ? descent_ : 0;
}
float Font::LineGap() {
    return Loaded() ? lineGap_ : 0;
}

float Font::Kerning(uint32_t left, uint32_t right) {
    if (!Loaded()) return 0;
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right))) *
           scale_;
}

// The reference stays good while more glyphs are added, as unordered_map does not move its
// elements.
const Font::Glyph& Font::GetGlyph(uint32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    Glyph glyph;
    if (Loaded()) {
        const int cp = static_cast<int>(codepoint);
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&impl_->info, cp, &advance, &bearing);
        glyph.advance = static_cast<float>(advance) * scale_;
        int w = 0, h = 0, x0 = 0, y0 = 0;
        unsigned char* field = stbtt_GetCodepointSDF(&impl_->info, scale_, cp, kFieldPadding, kFieldEdge,
                                                     kFieldPerPixel, &w, &h, &x0, &y0);
        // A glyph without a shape, such as a space, gives no bitmap: it keeps its advance and a
        // zero size.
        if (field && w > 0 && h > 0) {
            const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
            scratch_.assign(count * 4, 255);
            for (size_t i = 0; i < count; ++i) scratch_[i * 4 + 3] = field[i];
            glyph.region = engine_.Service<UiAtlas>().Add(w, h, scratch_.data());
            // stb's boxes have y down from the baseline.
            glyph.offset = Vec2(static_cast<float>(x0), static_cast<float>(-(y0 + h)));
            // For example, y0 = -40 and h = 50 span 40 above to 10 below the baseline, so the
            // offset's y is -10.
            glyph.size = Vec2(static_cast<float>(w), static_cast<float>(h));
        }
        stbtt_FreeSDF(field, nullptr);
    }
    return glyphs_.emplace(codepoint, glyph).first->second;
}

}  // namespace engine
