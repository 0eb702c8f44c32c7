#pragma once
// A string drawn in the UI font inside its rectangle: a size in canvas units, a colour, an
// alignment (nine anchors), wrapping at spaces when a line is wider than the rectangle, and extra
// character spacing in hundredths of the font size (as typesetters count it). At most 64 lines are
// drawn; a longer text is cut there rather than allocating while drawing.
// Two effects keep a text readable over a busy or light picture, both drawn by the glyph shader
// from the glyph's distance field (no second text): an outline around every glyph, `outlineWidth`
// canvas units wide, and a drop shadow of the outlined glyph shifted by `shadowOffset` (canvas
// units, y up). Both are off by default (no width, no offset) and fade with the text's own alpha.
// Together they reach at most 7/48 of the font size past a glyph's edge; more is cut to that.
//   {"type": "Engine.Text", "fields": {"text": "Tap to play", "fontSize": 64, "colour": "#ffffff",
//    "alignment": "MiddleCenter", "wrap": true, "characterSpacing": 0,
//    "outlineColour": "#1a0e33", "outlineWidth": 6, "shadowColour": "#00000080", "shadowOffset": [0, -6]}}
#include <array>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array values{
        std::pair{TextAlignment::UpperLeft, std::string_view("UpperLeft")},
        std::pair{TextAlignment::UpperCenter, std::string_view("UpperCenter")},
        std::pair{TextAlignment::UpperRight, std::string_view("UpperRight")},
        std::pair{TextAlignment::MiddleLeft, std::string_view("MiddleLeft")},
        std::pair{TextAlignment::MiddleCenter, std::string_view("MiddleCenter")},
        std::pair{TextAlignment::MiddleRight, std::string_view("MiddleRight")},
        std::pair{TextAlignment::LowerLeft, std::string_view("LowerLeft")},
        std::pair{TextAlignment::LowerCenter, std::string_view("LowerCenter")},
        std::pair{TextAlignment::LowerRight, std::string_view("LowerRight")}};
};

class Font;

class Text : public Graphic {
public:
    Text() { colour = Rgba{0, 0, 0, 1}; }

    std::string text;
    float fontSize = 36;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;
    float characterSpacing = 0;
    Rgba outlineColour{0, 0, 0, 1};
    float outlineWidth = 0;
    Rgba shadowColour{0, 0, 0, 0.5f};
    Vec2 shadowOffset{0, 0};

    void Populate(UiMesh& mesh, UiAtlas& atlas, float alpha) override;

    static void DeclareFields(FieldSet<Text>& fields) {
        DeclareGraphicFields(fields);
        fields.Optional("text", &Text::text)
            .Optional("fontSize", &Text::fontSize)
            .Optional("alignment", &Text::alignment)
            .Optional("wrap", &Text::wrap)
            .Optional("characterSpacing", &Text::characterSpacing)
            .Optional("outlineColour", &Text::outlineColour)
            .Optional("outlineWidth", &Text::outlineWidth)
            .Optional("shadowColour", &Text::shadowColour)
            .Optional("shadowOffset", &Text::shadowOffset);
    }

private:
    struct Line {
        size_t begin, end;  // byte range in `text`
        float width;
    };
    float Advance(Font& font, uint32_t codepoint, uint32_t next, float scale) const;
    // The outline and shadow for glyphs drawn `scale` canvas units per baked pixel with the fill's
    // drawn colour; `reach` is how many baked pixels past a glyph's box the quad must cover.
    UiGlyphStyle GlyphStyle(float scale, const Rgba& fill, float& reach) const;
    std::array<Line, 64> lines_{};
};

}  // namespace engine
