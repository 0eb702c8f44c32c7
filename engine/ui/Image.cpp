/*
 * Adds one quad for the sprite's atlas region, or for the white pixel without a sprite, shrunk
 * first if the picture's proportions must hold.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAtlas.h"

namespace engine {

void Image::Populate(UiMesh& mesh, UiAtlas& atlas, float alpha) {
    RectTransform* rect = GetRectTransform();
    if (!rect) return;
    Rgba c = DrawColour(alpha);
    if (c.a <= 0) return;
    UiRect r = rect->Rect();
    const AtlasRegion& region = sprite ? atlas.SpriteRegion(*sprite) : atlas.WhitePixel();
    if (!region.valid) return;
    if (sprite && preserveAspect && r.size.x > 0 && r.size.y > 0) {
        // Shrink one side so the picture keeps its proportions, centred in the rectangle.
        float pictureAspect = static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
        // A square picture in a 200 x 100 rectangle: 2 > 1, so the width becomes 100 and min.x
        // moves right by 50.
        Vec2 size = r.size;
        if (size.x / size.y > pictureAspect)
            size.x = size.y * pictureAspect;
        else
            size.y = size.x / pictureAspect;
        r.min += (r.size - size) * 0.5f;
        r.size = size;
    }
    AddQuad(mesh, r.min, r.Max(), region, PackColour(c));
}

}  // namespace engine
