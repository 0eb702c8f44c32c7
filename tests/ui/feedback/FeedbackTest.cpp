// Feedback badges: the timing of a badge's life, two badges at once, reuse through the pool, the
// emoji pictures, and the system's answers when a template is missing or of another type.
#include <cmath>
#include <set>

#include "engine/pool/ObjectPools.h"
#include "gameplay/body/BodyParts.h"
#include "tests/ui/WindowsFixture.h"
#include "ui/feedback/EmojiFeedback.h"
#include "ui/feedback/FeedbackSystem.h"
#include "ui/feedback/IFeedbackExtentions.h"
#include "ui/feedback/InflationFeedback.h"
#include "ui/feedback/TextFeedback.h"
#include "ui/screens/StaticMainCanvas.h"
#include "ui/windows/IWindowExtentions.h"

namespace uitest {
namespace {

using namespace TolvarGames::Windows;
using namespace TolvarGames::Windows::Feedback;

// The tests count frames and turn them into seconds with this, so it has to equal the game time
// one Frame() advances. 15 frames make 0.25 s and 45 make 0.75 s.
constexpr float kFrame = 1.0f / 60.0f;

// Adds a window system that knows only the static main canvas, and a feedback system with one text
// and one emoji template. The text badge timings expected below depend on the values authored in
// those templates.
class FeedbackTest : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        windows = PlaceWindows({"ui/StaticMainCanvas.json"});
        feedbacks = Place<FeedbackSystem>("FeedbackSystem", [&](FeedbackSystem& system) {
            system.feedbackPrefabs.push_back(Load("ui/feedback/TextFeedback.json"));
            // The emoji template goes in last: the missing-template test takes it with back() and
            // then pops it.
            system.feedbackPrefabs.push_back(Load("ui/feedback/EmojiFeedback.json"));
        });
        // The first test dereferences what Get returns for this canvas without a null check, so
        // the canvas is brought up before any test body runs.
        windows->ForceGet<StaticMainCanvas>();
        Frame();
    }

    engine::ObjectPools& Pools() { return engine->Service<engine::ObjectPools>(); }

    // What one badge has shown so far, frame by frame, from its first animated frame.
    struct Track {
        BaseFeedback* badge = nullptr;
        // Frame numbers on the test's own counter, with -1 for "not seen yet". Two tracks fed from
        // the same counter can be compared directly.
        int firstAnimated = -1, faded = -1, despawned = -1;
        float scaleAtQuarter = -1, largestAngle = 0;

        // Call once per frame with a rising frame number, after setting `badge`. The pool check
        // comes before any reading, because a despawned badge is already reset and would spoil the
        // figures taken while it was live.
        void Look(int frame, engine::ObjectPools& pools) {
            if (despawned >= 0) return;
            if (!pools.IsSpawned(badge->GetSceneObject())) {
                despawned = frame;
                return;
            }
            engine::Transform& content = *badge->content->GetTransform();
            // The content rests at scale zero until its animation begins, so the first positive
            // scale marks the start. Frames before that are not measured.
            if (firstAnimated < 0 && content.LocalScale().x > 0) firstAnimated = frame;
            if (firstAnimated < 0) return;
            // The first animated frame already counts as one step, hence the + 1: with a start at
            // frame 2 the sample is taken at frame 16.
            if (frame - firstAnimated + 1 == 15) scaleAtQuarter = content.LocalScale().x;  // 0.25 s in
            if (faded < 0 && badge->CanvasGroup()->alpha <= 0) faded = frame;
            // The angle is taken without its sign, so a swing to either side counts towards the
            // largest one.
            const float angle = std::abs(glm::degrees(glm::eulerAngles(content.LocalRotation()).z));
            largestAngle = std::max(largestAngle, angle);
        }
        // Seconds from the start of the animation to `frame`.
        float At(int frame) const { return (frame - firstAnimated + 1) * kFrame; }
    };

    WindowSystem* windows = nullptr;
    FeedbackSystem* feedbacks = nullptr;
};

TEST_F(FeedbackTest, TwoBadgesAtOnceEachRunTheirOwnSequenceAndComeBackFromThePool) {
    Track first, second;
    first.badge = feedbacks->Create<TextFeedback>();
    ASSERT_NE(first.badge, nullptr);
    EXPECT_EQ(first.badge->GetSceneObject()->Parent(), feedbacks->Canvas()->GetSceneObject());
    IWindowExtentions::Show(IFeedbackExtentions::SetAppearPosition(first.badge, windows->Get<StaticMainCanvas>()->RectTransform()));

    int frame = 0;
    // Each pass looks first and steps the engine afterwards. The second badge therefore starts 30
    // frames, or 0.5 s, after the first, which is still swinging.
    for (; frame < 30; ++frame, Frame()) first.Look(frame, Pools());
    second.badge = feedbacks->Create<TextFeedback>();
    ASSERT_NE(second.badge, nullptr);
    EXPECT_NE(second.badge, first.badge) << "a live badge is not reused";
    IWindowExtentions::Show(second.badge);
    // The limit of 200 ends the loop even if a badge never despawns; its `despawned` then stays -1
    // and the first assertion below fails.
    for (; frame < 200 && (first.despawned < 0 || second.despawned < 0); ++frame, Frame()) {
        first.Look(frame, Pools());
        second.Look(frame, Pools());
    }

    for (const Track* track : {&first, &second}) {
        ASSERT_GE(track->despawned, 0);
        EXPECT_NEAR(track->scaleAtQuarter, 1.0f, 0.02f) << "full size at 0.25 s";
        // A badge that never faded still has -1 here, for which At gives zero or less, so the
        // check fails as it should.
        EXPECT_NEAR(track->At(track->faded), 0.75f, 1.5f * kFrame) << "faded at 0.75 s";
        // The swinging ends at 1.5 s; the window's appear sequence hands over within two frames.
        EXPECT_GE(track->At(track->despawned), 1.5f - 0.5f * kFrame) << "despawned when the swinging ends";
        EXPECT_LE(track->At(track->despawned), 1.5f + 2.5f * kFrame) << "despawned when the swinging ends";
        EXPECT_NEAR(track->largestAngle, 30.0f, 0.5f) << "swings to the rotation angle";
    }
    EXPECT_NEAR((second.firstAnimated - first.firstAnimated) * kFrame, 0.5f, 1.5f * kFrame)
        << "the second badge keeps its own clock";

    // Back in the pool, reset; the next two spawns take the same two objects.
    for (const Track* track : {&first, &second}) {
        EXPECT_EQ(track->badge->CanvasGroup()->alpha, 1);
        EXPECT_EQ(track->badge->content->GetTransform()->LocalScale(), engine::Vec3(0));
    }
    // Sets are compared because the order in which the pool hands objects back does not matter. If
    // both new badges were the same object, the second set would hold one entry and differ.
    std::set<engine::SceneObject*> before{first.badge->GetSceneObject(), second.badge->GetSceneObject()};
    std::set<engine::SceneObject*> again{feedbacks->Create<TextFeedback>()->GetSceneObject(),
                                         feedbacks->Create<TextFeedback>()->GetSceneObject()};
    EXPECT_EQ(again, before);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(FeedbackTest, TheTurnBackEndingShrinksInsteadOfFading) {
    TextFeedback* badge = feedbacks->Create<TextFeedback>();
    badge->SetText("Max!");
    badge->Color = engine::Rgba{1, 0, 0, 1};
    // Each helper hands the badge on, so the calls nest: two swings, then no fading, and Show
    // last, once the text, colour and ending are all set.
    IWindowExtentions::Show(IFeedbackExtentions::SetFadeOffOnDisappear(IFeedbackExtentions::SetRotationRepeat(badge, 2), false));
    Frame(3);
    EXPECT_EQ(badge->textMesh->text, "Max!");
    EXPECT_EQ(badge->textMesh->colour, (engine::Rgba{1, 0, 0, 1}));
    // 0.25 s of popping, two swings of 0.25 s, 0.125 s turning back, 0.25 s shrinking: 1.125 s.
    float lowestAlpha = 1;
    // The alpha is sampled before the pool check, so the last sample may come from the badge after
    // its reset. That alpha is 1 and cannot lower the minimum.
    const int frames = FramesUntil([&] {
        lowestAlpha = std::min(lowestAlpha, badge->CanvasGroup()->alpha);
        return !Pools().IsSpawned(badge->GetSceneObject());
    });
    // The three frames run before the count began are added back. 1.125 s is 67.5 frames, so about
    // 65 to 70 frames pass.
    EXPECT_NEAR((frames + 3) * kFrame, 1.125f, 3 * kFrame);
    EXPECT_EQ(lowestAlpha, 1) << "no fade on this ending";
}

TEST_F(FeedbackTest, AnEmojiShowsThePictureOfItsTypeOrNone) {
    const auto& catalogue = *engine->Content().Load<EmojiSpriteData>("ui/feedback/EmojiSprites.json");
    struct Case {
        EmojiType type;
        bool hasPicture;
    };
    // Types with and without a picture alternate, so a badge reused from the pool has to drop the
    // old picture and later enable its image again.
    for (const Case& c : {Case{EmojiType::SimpleSmile, true}, Case{EmojiType::HeartEyes, false},
                          Case{EmojiType::Sad, true}, Case{EmojiType::None, false}}) {
        SCOPED_TRACE(std::string(engine::EnumName(c.type)));
        EmojiFeedback* badge = feedbacks->Create<EmojiFeedback>();
        ASSERT_NE(badge, nullptr);
        IWindowExtentions::Show(&badge->SetEmojiType(c.type));
        Frame(2);
        EXPECT_EQ(badge->image->sprite, catalogue.GetSprite(c.type));
        EXPECT_EQ(badge->image->sprite != nullptr, c.hasPicture);
        EXPECT_EQ(badge->image->Enabled(), c.hasPicture) << "no picture draws nothing, not a plain square";
        // Waiting for the despawn puts the badge back in the pool before the next case asks for
        // one.
        FramesUntil([&] { return !Pools().IsSpawned(badge->GetSceneObject()); });
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(FeedbackTest, AMissingTemplateIsLoggedAndAWrongOneRefused) {
    // The shared pointer keeps the template alive after it leaves the list, for the last check.
    std::shared_ptr<engine::Template> emojiTemplate = feedbacks->feedbackPrefabs.back().Get();
    feedbacks->feedbackPrefabs.pop_back();
    EXPECT_EQ(feedbacks->Create<EmojiFeedback>(), nullptr);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0],
              "Feedback prefab can not be found on feedbackPrefabs List. Please add prefab to list on "
              "FeedbackService!");
    // A template passed in directly bypasses the list. One without the requested type throws,
    // whereas a missing one gives null and a log entry.
    EXPECT_THROW(feedbacks->Create<TextFeedback>(nullptr, emojiTemplate), std::runtime_error);
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

// The game's own player: its body parts lie beside the tagged base character, not under it. The
// badges go on the canvas the binding names (the game's is above the result screens).
TEST_F(FeedbackTest, AFullyInflatedPartOfTheGamesPlayerShowsMaxOnceUntilItGoesDown) {
    // This canvas is separate from the feedback system's own, so the parent check below proves
    // that the binding's canvas was used.
    auto* above = engine->Instantiate(*Load("ui/feedback/FeedbackCanvas.json"))->GetComponent<engine::Canvas>();
    Place<InflationFeedback>("InflationFeedback", [&](InflationFeedback& binding) { binding.canvas = above; });
    engine::SceneObject* player = engine->Instantiate(*Load("player/Player.json"));
    Frame();
    auto shown = [&] {
        int count = 0;
        // The spawn check leaves out badges lying in the pool, which may still carry the text.
        for (auto* badge : engine->FindObjectsOfType<TextFeedback>())
            if (Pools().IsSpawned(badge->GetSceneObject()) && badge->textMesh->text == "Max!") {
                EXPECT_EQ(badge->GetTransform()->Parent(), above->GetTransform());
                ++count;
            }
        return count;
    };
    auto* arm = player->GetComponentInChildren<TolvarGames::GamePlay::Player::Body::LeftArm>(true);
    ASSERT_NE(arm, nullptr);
    arm->OnCollectBodyPart(arm->inflationMaxRate / 2);
    Frame(2);
    EXPECT_EQ(shown(), 0);
    // The half from before plus a whole rate passes the full mark.
    arm->OnCollectBodyPart(arm->inflationMaxRate);
    Frame(2);
    EXPECT_EQ(shown(), 1);
    arm->OnCollectBodyPart(arm->inflationMaxRate);  // still full: no second badge
    // 100 frames are about 1.67 s, longer than the 1.5 s a text badge lives, so the count is back
    // at zero before the refill.
    Frame(100);
    EXPECT_EQ(shown(), 0);
    // Losing half takes the part below full, and that is what lets the next filling show a badge
    // again.
    arm->OnCollectBodyPart(-arm->inflationMaxRate / 2);
    Frame();
    arm->OnCollectBodyPart(arm->inflationMaxRate);
    Frame(2);
    EXPECT_EQ(shown(), 1);
}

}  // namespace
}  // namespace uitest
