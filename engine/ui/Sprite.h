#pragma once
// A picture for UI images, drawn by the project itself from a procedural recipe and rasterised once
// into the UI atlas when first drawn:
//   {"type": "Engine.Sprite", "fields": {"shape": "Ring", "size": [128, 128], "colour": "#ffffff",
//    "thickness": 0.2, "cornerRadius": 0.25}}
// Shapes: Rectangle, Circle, Ring, RoundedRectangle, Hand (a pointing hand), Coin, SmileFace, SadFace.
// Plain shapes are white by default so that an image's colour tints them.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Fields.h"

namespace engine {

enum class SpriteShape { Rectangle, Circle, Ring, RoundedRectangle, Hand, Coin, SmileFace, SadFace };

template <>
struct EnumNames<SpriteShape> {
    static constexpr std::array values{
        std::pair{SpriteShape::Rectangle, std::string_view("Rectangle")},
        std::pair{SpriteShape::Circle, std::string_view("Circle")},
        std::pair{SpriteShape::Ring, std::string_view("Ring")},
        std::pair{SpriteShape::RoundedRectangle, std::string_view("RoundedRectangle")},
        std::pair{SpriteShape::Hand, std::string_view("Hand")},
        std::pair{SpriteShape::Coin, std::string_view("Coin")},
        std::pair{SpriteShape::SmileFace, std::string_view("SmileFace")},
        std::pair{SpriteShape::SadFace, std::string_view("SadFace")}};
};

class Sprite : public Asset {
public:
    SpriteShape shape = SpriteShape::Rectangle;
    Vec2 size{64, 64};
    Rgba colour{1, 1, 1, 1};
    float thickness = 0.2f;      // ring width as a share of the radius
    float cornerRadius = 0.25f;  // as a share of the shorter side

    int Width() const;
    int Height() const;
    // RGBA8 pixels, top row first, straight (not premultiplied) alpha.
    std::vector<uint8_t> Rasterise() const;

    static void DeclareFields(FieldSet<Sprite>& fields) {
        fields.Required("shape", &Sprite::shape)
            .Optional("size", &Sprite::size)
            .Optional("colour", &Sprite::colour)
            .Optional("thickness", &Sprite::thickness)
            .Optional("cornerRadius", &Sprite::cornerRadius);
    }
};

}  // namespace engine
