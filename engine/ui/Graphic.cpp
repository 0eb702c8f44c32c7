/*
 * Gives UI elements their common ground: finding their rectangle and canvas, hit-testing and
 * emitting quads. Hit-testing projects the rectangle's world corners to screen pixels, so rotated
 * elements work too, while Populate turns the same rectangle into one plain quad through AddQuad.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAtlas.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const {
    SceneObject* object = GetSceneObject();
    // A changed component count is the sign that a RectTransform may have come or gone, so the
    // cached one is looked up again.
    if (!rect_ || object->ComponentCount() != rectComponents_) {
        rect_ = object->GetComponent<RectTransform>();
        rectComponents_ = object->ComponentCount();
    }
    return rect_.Get();
}

Canvas* Graphic::GetCanvas() const {
    return GetComponentInParent<Canvas>(true);
}

bool Graphic::ContainsScreenPoint(const Canvas& canvas, const Vec2& screen) const {
    RectTransform* rect = GetRectTransform();
    if (!rect) return false;
    Vec3 world[4];
    rect->GetWorldCorners(world);
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) {
        Vec3 s = canvas.WorldToScreenPoint(world[i]);
        if (canvas.EventCamera() && s.z <= 0) return false;  // behind the camera
        corners[i] = Vec2(s);
    }
    // Inside a convex quad: on the same side of all four edges (either winding).
    float sign = 0;
    for (int i = 0; i < 4; ++i) {
        Vec2 a = corners[i], b = corners[(i + 1) % 4];
        // The sign tells the side of the edge. For corners (0,0), (0,10), (10,10), (10,0) the
        // point (5,5) gives -50 on all four; (15,5) gives -150 on the first edge but 50 on the
        // third, so it is outside.
        float cross = (b.x - a.x) * (screen.y - a.y) - (b.y - a.y) * (screen.x - a.x);
        if (cross == 0) continue;
        if (sign == 0)
            sign = cross;
        else if ((cross > 0) != (sign > 0))
            return false;
    }
    // Still zero when every cross product was zero, as for a rectangle collapsed to a point, which
    // is never hit.
    return sign != 0;
}

Rgba Graphic::DrawColour(float alpha) const {
    return Rgba{colour.r * tint_.r, colour.g * tint_.g, colour.b * tint_.b, colour.a * tint_.a * alpha};
}

void Graphic::AddQuad(UiMesh& mesh, const Vec2& min, const Vec2& max, const AtlasRegion& region,
                      uint32_t packed, const UiGlyphStyle* glyph) const {
    // Vertices are stored in world space, so elements with different transforms can share one
    // mesh.
    const Mat4& m = GetTransform()->LocalToWorldMatrix();
    auto vertex = [&](float x, float y, Vec2 uv) {
        UiVertex v{Vec3(m * Vec4(x, y, 0, 1)), uv, packed};
        if (glyph) {
            v.edges = glyph->edges;
            v.outlineColour = glyph->outlineColour;
            v.shadowColour = glyph->shadowColour;
            v.shadowUv = glyph->shadowUv;
        }
        mesh.vertices.push_back(v);
    };
    // Corners go bottom-left, top-left, top-right, bottom-right, with the texture corners in step.
    vertex(min.x, min.y, region.uvMin);
    vertex(min.x, max.y, Vec2(region.uvMin.x, region.uvMax.y));
    vertex(max.x, max.y, region.uvMax);
    vertex(max.x, min.y, Vec2(region.uvMax.x, region.uvMin.y));
}

void Graphic::Populate(UiMesh& mesh, UiAtlas& atlas, float alpha) {
    RectTransform* rect = GetRectTransform();
    if (!rect) return;
    Rgba c = DrawColour(alpha);
    // A fully transparent element adds no vertices.
    if (c.a <= 0) return;
    UiRect r = rect->Rect();
    AddQuad(mesh, r.min, r.Max(), atlas.WhitePixel(), PackColour(c));
}

}  // namespace engine
