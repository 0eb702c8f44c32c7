// Tweens and animation curves of UI properties.
#include <gtest/gtest.h>

#include "engine/anim/AnimatableProperties.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

// Checks that tweens started on UI properties end on their targets, that killing an element's
// tweens leaves its property where it was, and that animation clips can set properties by name.
class UiTweensTest : public uitest::UiTest {};

TEST_F(UiTweensTest, EachPropertyReachesItsTargetAndKillingTheElementStopsIt) {
    auto* canvas = MakeCanvas();
    auto* text = MakeGraphic<engine::Text>("Label", canvas->GetSceneObject(), {0, 0}, {200, 50});
    auto* group = canvas->GetSceneObject()->AddComponent<engine::CanvasGroup>();
    auto* rect = text->GetComponent<engine::RectTransform>();
    engine::UiTweens::AnchorPosTo(*rect, {100, -40}, 0.5f);
    engine::UiTweens::FadeTo(*group, 0.25f, 0.5f);
    engine::UiTweens::ColourTo(*text, engine::Rgba{1, 0, 0, 1}, 0.5f);
    engine::UiTweens::CharacterSpacingTo(*text, 8, 0.5f);
    // At 60 frames a second, 31 frames are about 0.517 s, just past the 0.5 s the four tweens
    // take.
    Frame(31);
    EXPECT_EQ(rect->AnchoredPosition(), engine::Vec2(100, -40));
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_EQ(text->colour, (engine::Rgba{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(text->characterSpacing, 8);

    auto& tweens = engine->Service<engine::TweenEngine>();
    // The cast hands over the text as a Graphic, so this fade drives the alpha in its colour,
    // which the colour tween left at 1.
    engine::UiTweens::FadeTo(static_cast<engine::Graphic&>(*text), 0, 1);
    Frame();
    EXPECT_TRUE(tweens.IsTweening(text));
    // Only the fade is counted, since the earlier tweens on the text have ended.
    EXPECT_EQ(tweens.Kill(text), 1);
    EXPECT_GT(text->colour.a, 0.9f) << "killed without completing";
}

TEST_F(UiTweensTest, ClipsMayDriveAnchoredPositionAndAlpha) {
    auto* canvas = MakeCanvas();
    auto* image = MakeGraphic("Image", canvas->GetSceneObject(), {5, 6}, {10, 10});
    auto* rect = image->GetComponent<engine::RectTransform>();
    const auto* x = engine::AnimatableProperties::Find(typeid(engine::RectTransform), "anchoredPosition.x");
    const auto* alpha = engine::AnimatableProperties::Find(typeid(engine::Graphic), "colour.a");
    ASSERT_NE(x, nullptr);
    ASSERT_NE(alpha, nullptr);
    (*x)(*rect, 42);
    (*alpha)(*image, 0.5f);
    // Setting x through its name leaves y at the 6 it was made with.
    EXPECT_EQ(rect->AnchoredPosition(), engine::Vec2(42, 6));
    EXPECT_FLOAT_EQ(image->colour.a, 0.5f);
}

}  // namespace
