#pragma once
// Draws a sprite over its rectangle, tinted by its colour; without a sprite, a plain rectangle.
//   {"type": "Engine.Image", "fields": {"sprite": "demo/sprites/Coin.json", "colour": "#ffffff",
//    "preserveAspect": true}}
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    bool preserveAspect = false;

    void Populate(UiMesh& mesh, UiAtlas& atlas, float alpha) override;

    static void DeclareFields(FieldSet<Image>& fields) {
        DeclareGraphicFields(fields);
        fields.Optional("sprite", &Image::sprite).Optional("preserveAspect", &Image::preserveAspect);
    }
};

}  // namespace engine
