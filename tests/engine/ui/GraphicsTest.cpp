// What graphics hand the renderer: text lines broken and aligned in the rectangle, sprites
// rasterised from their recipes.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAtlas.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Vec2;

namespace {

struct Bounds {
    Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
};

// The extent of the quads, and how many distinct baselines (rows) the glyphs sit on.
Bounds Extent(const engine::UiMesh& mesh) {
    Bounds b;
    for (const auto& v : mesh.vertices) {
        b.min = glm::min(b.min, Vec2(v.position));
        b.max = glm::max(b.max, Vec2(v.position));
    }
    return b;
}

class TextTest : public uitest::UiTest {
protected:
    engine::Text* MakeText(const std::string& s, engine::TextAlignment alignment, bool wrap = true) {
        auto* canvas = MakeCanvas();
        auto* text = MakeGraphic<engine::Text>("Text", canvas->GetSceneObject(), Vec2(0, 0), Vec2(400, 300));
        text->text = s;
        text->fontSize = 40;
        text->alignment = alignment;
        text->wrap = wrap;
        return text;
    }
    engine::UiMesh Draw(engine::Text& text) {
        engine::UiMesh mesh;
        text.Populate(mesh, engine->Service<engine::UiAtlas>(), 1);
        return mesh;
    }
    // The rectangle spans x 340..740 and y 810..1110 on the screen.
};

TEST_F(TextTest, AlignmentPlacesTheBlockInTheRectangle) {
    struct Case {
        engine::TextAlignment alignment;
        bool left, right, top, bottom;  // which edges the glyphs should hug
    } cases[] = {
        {engine::TextAlignment::UpperLeft, true, false, true, false},
        {engine::TextAlignment::MiddleCenter, false, false, false, false},
        {engine::TextAlignment::LowerRight, false, true, false, true},
    };
    for (const auto& c : cases) {
        auto* text = MakeText("Hello", c.alignment);
        Bounds b = Extent(Draw(*text));
        ASSERT_LT(b.min.x, b.max.x);
        EXPECT_EQ(b.min.x - 340 < 10, c.left) << static_cast<int>(c.alignment);
        EXPECT_EQ(740 - b.max.x < 10, c.right) << static_cast<int>(c.alignment);
        EXPECT_EQ(1110 - b.max.y < 15, c.top) << static_cast<int>(c.alignment);
        EXPECT_EQ(b.min.y - 810 < 15, c.bottom) << static_cast<int>(c.alignment);
        if (c.alignment == engine::TextAlignment::MiddleCenter) {
            EXPECT_NEAR((b.min.x + b.max.x) / 2, 540, 6);
            EXPECT_NEAR((b.min.y + b.max.y) / 2, 960, 12);
        }
        engine::DestroyImmediate(text->GetCanvas()->GetSceneObject());
    }
}

TEST_F(TextTest, LongLinesWrapAtSpacesInsideTheWidth) {
    const std::string words = "one two three four five six seven eight nine ten";
    auto* wrapped = MakeText(words, engine::TextAlignment::UpperLeft);
    Bounds b = Extent(Draw(*wrapped));
    EXPECT_LE(b.max.x, 740.5f);
    EXPECT_GT(b.max.y - b.min.y, 100);  // several lines
    wrapped->wrap = false;
    Bounds single = Extent(Draw(*wrapped));
    EXPECT_GT(single.max.x, 740);  // one long line runs past the edge
    EXPECT_LT(single.max.y - single.min.y, 60);
    // Glyph quads: one per visible character either way (spaces draw nothing).
    const auto visible =
        static_cast<size_t>(std::count_if(words.begin(), words.end(), [](char ch) { return ch != ' '; }));
    EXPECT_EQ(Draw(*wrapped).QuadCount(), visible);
}

TEST_F(TextTest, CharacterSpacingWidensTheLine) {
    auto* text = MakeText("spacing", engine::TextAlignment::MiddleLeft, false);
    const float plain = Extent(Draw(*text)).max.x;
    text->characterSpacing = 50;  // half the font size per character
    const float spaced = Extent(Draw(*text)).max.x;
    EXPECT_NEAR(spaced - plain, 6 * 20.0f, 1.0f);  // six gaps before the last glyph
}

TEST_F(TextTest, MalformedUtf8DrawsAReplacementAndGoesOn) {
    auto* text = MakeText(std::string("a\xff") + "b\xc3", engine::TextAlignment::UpperLeft);
    EXPECT_EQ(Draw(*text).QuadCount(), 4u);
}

// The outline and the shadow travel with each glyph's vertices: the outline as a lower field value
// for the outer edge, the shadow as a shift of the sample; the quads grow by what they reach, both
// fade with the text, and neither reaches past the field baked around the glyph.
TEST_F(TextTest, OutlineAndShadowRideOnTheGlyphVertices) {
    auto* text = MakeText("H", engine::TextAlignment::MiddleCenter, false);
    text->fontSize = 48;  // a canvas unit per baked pixel
    const float edge = engine::Font::kFieldEdge / 255.0f, perPixel = engine::Font::kFieldPerPixel / 255.0f;
    const float texel = 1.0f / engine::UiAtlas::kSize;
    struct Case {
        const char* what;
        float outlineWidth;
        Vec2 shadowOffset;
        float alpha;  // the canvas groups'
        float outerEdge;
        Vec2 shadowUv;
        bool shadow;
        float grows;  // canvas units each side, against the plain text
    } cases[] = {
        {"plain", 0, Vec2(0, 0), 1, edge, Vec2(0, 0), false, 0},
        {"outline", 3, Vec2(0, 0), 1, edge - 3 * perPixel, Vec2(0, 0), false, 3},
        // Down and to the right: the shadow at a point shows the glyph up and to the left of it,
        // which is lower u and lower v (the atlas's v runs down).
        {"shadow", 0, Vec2(2, -4), 1, edge, Vec2(-2 * texel, -4 * texel), true, 4},
        {"both, faded", 2, Vec2(0, -3), 0.5f, edge - 2 * perPixel, Vec2(0, -3 * texel), true, 5},
        // Past the field: the outline keeps a pixel for smoothing and leaves the shadow no room.
        {"too wide", 50, Vec2(0, -4), 1, edge - 7 * perPixel, Vec2(0, 0), false, 7},
    };
    const engine::UiMesh plainMesh = Draw(*text);
    const Bounds plain = Extent(plainMesh);
    const engine::UiVertex& plainCorner = plainMesh.vertices.at(0);
    for (const auto& c : cases) {
        text->outlineColour = engine::Rgba{0, 0, 1, 1};
        text->outlineWidth = c.outlineWidth;
        text->shadowOffset = c.shadowOffset;
        engine::UiMesh mesh;
        text->Populate(mesh, engine->Service<engine::UiAtlas>(), c.alpha);
        ASSERT_EQ(mesh.QuadCount(), 1u) << c.what;
        const engine::UiVertex& v = mesh.vertices[0];
        EXPECT_FLOAT_EQ(v.edges.x, edge) << c.what;
        EXPECT_NEAR(v.edges.y, c.outerEdge, 1e-6f) << c.what;
        EXPECT_NEAR(v.shadowUv.x, c.shadowUv.x, 1e-7f) << c.what;
        EXPECT_NEAR(v.shadowUv.y, c.shadowUv.y, 1e-7f) << c.what;
        EXPECT_EQ((v.shadowColour >> 24) > 0, c.shadow) << c.what;
        if (c.shadow) {
            EXPECT_NEAR(static_cast<float>(v.shadowColour >> 24), 127.5f * c.alpha, 1) << c.what;
        }
        EXPECT_EQ(v.outlineColour & 0xffffff, 0xff0000u) << c.what;
        EXPECT_NEAR(static_cast<float>(v.outlineColour >> 24), 255 * c.alpha, 1) << c.what;
        const Bounds b = Extent(mesh);
        EXPECT_NEAR(plain.min.x - b.min.x, c.grows, 1e-3f) << c.what;
        EXPECT_NEAR(b.max.y - plain.max.y, c.grows, 1e-3f) << c.what;
        // The quad's texture corners move with it, a texel per baked pixel.
        EXPECT_NEAR(plainCorner.uv.x - v.uv.x, c.grows * texel, 1e-6f) << c.what;
        EXPECT_NEAR(v.uv.y - plainCorner.uv.y, c.grows * texel, 1e-6f) << c.what;
    }
}

TEST_F(TextTest, PicturesAreNotDrawnAsDistanceFields) {
    auto* canvas = MakeCanvas();
    auto* image = MakeGraphic<engine::Image>("Image", canvas->GetSceneObject(), Vec2(0, 0), Vec2(100, 100));
    engine::UiMesh mesh;
    image->Populate(mesh, engine->Service<engine::UiAtlas>(), 1);
    ASSERT_EQ(mesh.QuadCount(), 1u);
    EXPECT_EQ(mesh.vertices[0].edges, Vec2(0, 0));
    EXPECT_GT(Draw(*MakeText("x", engine::TextAlignment::UpperLeft)).vertices[0].edges.x, 0);
}

TEST(SpriteTest, ShapesCoverTheirInsideAndLeaveTheCornersClear) {
    struct Case {
        engine::SpriteShape shape;
        bool centreOpaque;
        bool roundAtTheMiddleRow = true;
    } cases[] = {
        {engine::SpriteShape::Circle, true},
        {engine::SpriteShape::Ring, false},
        {engine::SpriteShape::Coin, true},
        {engine::SpriteShape::SmileFace, true},
        {engine::SpriteShape::RoundedRectangle, true, false},
    };
    for (const auto& c : cases) {
        engine::Sprite sprite;
        sprite.shape = c.shape;
        sprite.size = Vec2(64, 64);
        auto pixels = sprite.Rasterise();
        ASSERT_EQ(pixels.size(), 64u * 64u * 4u);
        auto alpha = [&](int x, int y) {
            return pixels[(static_cast<size_t>(y) * 64 + static_cast<size_t>(x)) * 4 + 3];
        };
        EXPECT_EQ(alpha(0, 0), 0) << static_cast<int>(c.shape);
        EXPECT_EQ(alpha(32, 32) == 255, c.centreOpaque) << static_cast<int>(c.shape);
        // Round edges are partly covered: the outline is smooth, not stair-stepped. (A straight
        // edge on the pixel grid is crisp, as it should be.)
        if (!c.roundAtTheMiddleRow) continue;
        bool soft = false;
        for (int x = 0; x < 64; ++x) soft = soft || (alpha(x, 32) > 0 && alpha(x, 32) < 255);
        EXPECT_TRUE(soft) << static_cast<int>(c.shape);
    }
    engine::Sprite ring;
    ring.shape = engine::SpriteShape::Ring;
    auto pixels = ring.Rasterise();
    EXPECT_EQ(pixels[(32 * 64 + 2) * 4 + 3], 255);  // the band itself
}

}  // namespace
