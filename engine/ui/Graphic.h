#pragma once
// Base of everything a canvas draws: a colour, and whether pointer input may hit it. A graphic
// fills its RectTransform's rectangle; subclasses say with what (Populate). The colour the player
// sees is colour x tint (buttons' press tint) x the canvas groups' alpha.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class UiAtlas;
struct AtlasRegion;

class Graphic : public Component {
public:
    Rgba colour{1, 1, 1, 1};
    bool raycastTarget = true;

    // Set by selectables (press and disabled tints); multiplies the colour.
    const Rgba& Tint() const { return tint_; }
    void SetTint(const Rgba& tint) { tint_ = tint; }
    void SetAlpha(float alpha) { colour.a = alpha; }

    RectTransform* GetRectTransform() const;
    // The nearest canvas above (or on) this object.
    Canvas* GetCanvas() const;

    // Whether a screen point lies on this graphic's rectangle as `canvas` shows it.
    bool ContainsScreenPoint(const Canvas& canvas, const Vec2& screen) const;

    // Adds this graphic's quads in world space; `alpha` is what the canvas groups add up to.
    virtual void Populate(UiMesh& mesh, UiAtlas& atlas, float alpha);

    template <class T>
    static void DeclareGraphicFields(FieldSet<T>& fields) {
        fields.Optional("colour", &Graphic::colour).Optional("raycastTarget", &Graphic::raycastTarget);
    }
    static void DeclareFields(FieldSet<Graphic>& fields) { DeclareGraphicFields(fields); }

protected:
    Rgba DrawColour(float alpha) const;
    // One quad over the local rectangle (x, y, width, height relative to the pivot) with a region;
    // with a glyph style, the region is a glyph's distance field.
    void AddQuad(UiMesh& mesh, const Vec2& min, const Vec2& max, const AtlasRegion& region, uint32_t colour,
                 const UiGlyphStyle* glyph = nullptr) const;

private:
    Rgba tint_{1, 1, 1, 1};
    mutable Ref<RectTransform> rect_;  // cached; looked up again when the components change
    mutable size_t rectComponents_ = 0;
};

// A graphic that draws nothing but still receives pointer input: an invisible touch surface.
class NonDrawingGraphic : public Graphic {
public:
    void Populate(UiMesh&, UiAtlas&, float) override {}
    static void DeclareFields(FieldSet<NonDrawingGraphic>& fields) { DeclareGraphicFields(fields); }
};

}  // namespace engine
