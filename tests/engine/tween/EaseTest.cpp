// Every ease starts at 0 and ends at 1, and has the textbook value in between.
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks each easing curve at its two ends and at one point in between. A row pairs an ease with a
// time and the value the curve must have there, and the loop evaluates each row at 0, at 1 and at
// that time. Names from the ease table label failures and pick out the in-out curves, which are
// also checked half-way.
struct EaseCase {
    Ease ease;
    // One-way eases are sampled at 0.5, but in-out ones at 0.25, since they are all at 0.5
    // half-way. InOutQuad at 0.25 gives 2 * 0.25 * 0.25 = 0.125.
    float t;
    // May lie outside 0..1, as Back and Elastic overshoot.
    float expected;
};

TEST(EaseTest, EndPointsAndAMidValue) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.1339746f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InOutCirc, 0.25f, 0.0669873f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.25f, 0.0119694f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    ASSERT_EQ(std::size(cases), kEaseNames.size()) << "every ease has a case";
    for (const auto& c : cases) {
        // The table starts at Linear, so an ease's number is one more than its index.
        SCOPED_TRACE(std::string(kEaseNames[static_cast<size_t>(c.ease) - 1].second));
        EXPECT_NEAR(Evaluate(c.ease, 0), 0, 1e-5);
        EXPECT_NEAR(Evaluate(c.ease, 1), 1, 1e-5);
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4);
        // In-out curves meet half-way.
        if (kEaseNames[static_cast<size_t>(c.ease) - 1].second.starts_with("InOut")) {
            EXPECT_NEAR(Evaluate(c.ease, 0.5f), 0.5f, 1e-5);
        }
    }
}

TEST(EaseTest, UnsetMeansTheDefaultOutQuad) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    EXPECT_FLOAT_EQ(Evaluate(Ease::Unset, 0.3f), Evaluate(Ease::OutQuad, 0.3f));
}

}  // namespace
}  // namespace engine
