/*
 * Lays out a UTF-8 string in its rectangle and adds one distance-field quad per visible glyph to
 * the UI mesh. Populate first measures the text and breaks it into lines_, then places each line
 * by the alignment and walks it again to emit quads. Both passes step with Advance, so measured
 * widths and drawn positions follow the same spacing rules. GlyphStyle converts outline and shadow
 * from canvas units to baked pixels and reports how far they reach, which sets the size of each
 * quad.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Decodes one UTF-8 character at `i` and moves past it; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 bytes to follow. E2 82
    // AC gives 2, then 0x82, then 0x20AC.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed, so the next call starts on it.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = cp << 6 | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}
// Takes `i` by value, so the caller's position stays put; 0 at `end` tells Advance there is no
// pair to kern.
uint32_t PeekCodepoint(const std::string& s, size_t i, size_t end) {
    return i < end ? NextCodepoint(s, i) : 0;
}
}  // namespace

float Text::Advance(Font& font, uint32_t codepoint, uint32_t next, float scale) const {
    // Character spacing is in hundredths of the font size: 5 at size 40 adds 2 units.
    float advance = font.GetGlyph(codepoint).advance * scale + characterSpacing * fontSize / 100.0f;
    if (next) advance += font.Kerning(codepoint, next) * scale;
    return advance;
}

UiGlyphStyle Text::GlyphStyle(float scale, const Rgba& fill, float& reach) const {
    const float room =
        static_cast<float>(Font::kFieldPadding) - 1;  // a baked pixel is kept for the edge's smoothing
    const float outline = std::clamp(outlineWidth / scale, 0.0f, room);
    // The outline claims the field's padding first and the shadow gets the rest, so `reach` never
    // exceeds kFieldPadding. An outline that fills the room leaves no shadow.
    const float shadowRoom = room - outline;
    const Vec2 shadow(std::clamp(shadowOffset.x / scale, -shadowRoom, shadowRoom),
                      std::clamp(shadowOffset.y / scale, -shadowRoom, shadowRoom));
    const bool hasShadow = shadowColour.a > 0 && (shadow.x != 0 || shadow.y != 0);
    reach = 1 + outline + (hasShadow ? std::max(std::abs(shadow.x), std::abs(shadow.y)) : 0);

    UiGlyphStyle style;
    const float edge = Font::kFieldEdge / 255.0f;
    // The outline's edge lies at a lower field value, further from the glyph; without an outline
    // the two edges coincide.
    style.edges = Vec2(edge, edge - outline * Font::kFieldPerPixel / 255.0f);
    style.outlineColour =
        PackColour(Rgba{outlineColour.r, outlineColour.g, outlineColour.b, outlineColour.a * fill.a});
    if (hasShadow) {
        style.shadowColour =
            PackColour(Rgba{shadowColour.r, shadowColour.g, shadowColour.b, shadowColour.a * fill.a});
        // The shadow at a point is the glyph a shadow offset back; the atlas's v runs down.
        style.shadowUv = Vec2(-shadow.x, shadow.y) / static_cast<float>(UiAtlas::kSize);
    }
    return style;
}

void Text::Populate(UiMesh& mesh, UiAtlas& atlas, float alpha) {
    (void)atlas;
    RectTransform* rect = GetRectTransform();
    if (!rect || text.empty()) return;
    Rgba c = DrawColour(alpha);
    if (c.a <= 0) return;
    Font& font = Engine::Current().Service<Font>();
    if (!font.Loaded()) return;
    const float scale = fontSize / Font::kBakePixels;
    const UiRect r = rect->Rect();

    // Break into lines: at newlines, and (wrapping) before a word that would overflow.
    size_t lineCount = 0;
    size_t lineStart = 0, i = 0, lastSpace = std::string::npos;
    float width = 0, widthAtSpace = 0;
    auto endLine = [&](size_t end, size_t next, float w) {
        // Lines beyond the size of lines_ are dropped.
        if (lineCount < lines_.size()) lines_[lineCount++] = Line{lineStart, end, w};
        lineStart = next;
        lastSpace = std::string::npos;
    };
    while (i < text.size()) {
        size_t at = i;
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            endLine(at, i, width);
            width = 0;
            continue;
        }
        float advance = Advance(font, cp, PeekCodepoint(text, i, text.size()), scale);
        // With advances of 10 and a width of 35, "aa bb" overflows at the first b (30 + 10), so
        // the line ends at the space with width 20 and measuring resumes at that b. A word with no
        // space before it on its line runs past the edge instead.
        if (wrap && width + advance > r.size.x && lastSpace != std::string::npos) {
            size_t resume = lastSpace + 1;
            endLine(lastSpace, resume, widthAtSpace);
            // Measure again what followed the space.
            width = 0;
            i = resume;
            continue;
        }
        if (cp == ' ') lastSpace = at, widthAtSpace = width;
        width += advance;
    }
    endLine(text.size(), text.size(), width);

    const float lineHeight = (font.Ascent() - font.Descent() + font.LineGap()) * scale;
    const float blockHeight = lineHeight * static_cast<float>(lineCount);
    // Alignment counts along rows of three from the top left: 5 is column 2, row 1, so right and
    // middle.
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float top = row == 0 ? r.Max().y : row == 1 ? r.Centre().y + blockHeight * 0.5f : r.min.y + blockHeight;
    const uint32_t packed = PackColour(c);
    // A glyph's quad covers its box and what the effects reach past it, not the whole field.
    float reach = 0;
    const UiGlyphStyle style = GlyphStyle(scale, c, reach);
    const float inset = static_cast<float>(Font::kFieldPadding) - reach;
    // The v inset is negated because v runs down while the quad's y runs up.
    const Vec2 uvInset = Vec2(inset, -inset) / static_cast<float>(UiAtlas::kSize);
    for (size_t l = 0; l < lineCount; ++l) {
        const Line& line = lines_[l];
        float x = column == 0   ? r.min.x
                  : column == 1 ? r.Centre().x - line.width * 0.5f
                                : r.Max().x - line.width;
        const float baseline = top - font.Ascent() * scale - lineHeight * static_cast<float>(l);
        for (size_t k = line.begin; k < line.end;) {
            uint32_t cp = NextCodepoint(text, k);
            const Font::Glyph& glyph = font.GetGlyph(cp);
            if (glyph.region.valid) {
                const Vec2 pen(x, baseline);
                const AtlasRegion region{glyph.region.uvMin + uvInset, glyph.region.uvMax - uvInset, true};
                AddQuad(mesh, pen + (glyph.offset + inset) * scale,
                        pen + (glyph.offset + glyph.size - inset) * scale, region, packed, &style);
            }
            // Glyphs without a region still move the pen; peeking stops at line.end, so kerning
            // does not reach into the next line.
            x += Advance(font, cp, PeekCodepoint(text, k, line.end), scale);
        }
    }
}

}  // namespace engine
