// What graphics hand the renderer: text lines broken and aligned in the rectangle, sprites
// rasterised from their recipes.
#include <gtest/gtest.h>

#include <algorithm>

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
