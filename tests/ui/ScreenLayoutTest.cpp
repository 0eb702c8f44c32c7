// The screens as laid out on a phone without and with a notch: every text inside the safe area and
// clear of the others, and on the result screens no badge over the button or over the runner as
// the level camera shows it.
#include <algorithm>
#include <string>
#include <vector>

#include "cameras/CameraSystem.h"
#include "engine/pool/ObjectPools.h"
#include "engine/render/Camera.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "gameplay/body/BodyParts.h"
#include "tests/ui/WindowsFixture.h"
#include "ui/feedback/BaseFeedback.h"
#include "ui/feedback/FeedbackSystem.h"
#include "ui/feedback/GameEndFeedback.h"
#include "ui/feedback/InflationFeedback.h"
#include "ui/feedback/TextFeedback.h"
#include "ui/popups/SettingsPanel.h"
#include "ui/screens/GameFailedWindow.h"
#include "ui/screens/GamePlayWindow.h"
#include "ui/screens/GameWonWindow.h"
#include "ui/screens/MainMenuWindow.h"
#include "ui/screens/RestartButton.h"
#include "ui/screens/StaticMainCanvas.h"
#include "ui/windows/LoadingWindow.h"

namespace uitest {
namespace {

using namespace TolvarGames::Windows;
using namespace TolvarGames::Windows::Feedback;
using namespace TolvarGames::GameStates;
using engine::Vec2;
using engine::Vec3;

// A rectangle in screen pixels.
struct ScreenRect {
    // Lower left and upper right corners, with y growing upwards. OnScreen and SafeArea both build
    // rectangles this way, so they can be compared directly.
    Vec2 min, max;
    // Strict comparisons, so rectangles that merely share an edge do not overlap: one spanning 0
    // to 10 and one spanning 10 to 20 are clear of each other.
    bool Overlaps(const ScreenRect& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
    // Edges count as inside, unlike in Overlaps, so a runner point exactly on a badge's border is
    // reported as covered.
    bool Contains(Vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    bool Inside(const ScreenRect& outer) const {
        // Half a pixel of slack on every side absorbs rounding in the projection. With a left edge
        // at 80, a text starting at 79.6 passes and one at 79.4 fails.
        constexpr float kSlack = 0.5f;
        return min.x >= outer.min.x - kSlack && min.y >= outer.min.y - kSlack && max.x <= outer.max.x + kSlack &&
               max.y <= outer.max.y + kSlack;
    }
};

// Projects the four corners to pixels and takes the box around them, so a rotated rectangle yields
// a box larger than itself. The element must lie under a canvas, because the result of the search
// is used unchecked. Projection goes through the root canvas, which a nested canvas would not
// replace.
ScreenRect OnScreen(engine::RectTransform& rect) {
    engine::Vec3 corners[4];
    rect.GetWorldCorners(corners);
    engine::Canvas* canvas = rect.GetComponentInParent<engine::Canvas>()->RootCanvas();
    // Starts inside out, with min far above max, so the first corner sets both and no corner needs
    // special treatment.
    ScreenRect result{Vec2(1e9f), Vec2(-1e9f)};
    for (const Vec3& corner : corners) {
        const Vec3 screen = canvas->WorldToScreenPoint(corner);
        result.min = glm::min(result.min, Vec2(screen));
        result.max = glm::max(result.max, Vec2(screen));
    }
    return result;
}

// The name goes into failure messages, but Badges also uses it to tell the kinds of badge apart,
// and the test compares those strings.
struct NamedRect {
    std::string name;
    ScreenRect rect;
};

class ScreenLayoutTest : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        windows = PlaceWindows();
    }

    // Sets the notch anew, so a call with 0 takes an earlier one away. The two frames let the
    // layout follow, and rectangles measured before the call are out of date.
    void Notch(int pixels) {
        engine->Service<engine::SafeArea>().SimulateNotch(static_cast<float>(pixels), 0);
        Frame(2);
    }
    ScreenRect SafeArea() const {
        // The service gives position and size, and ScreenRect wants two corners: (10, 20, 100,
        // 200) becomes min (10, 20) and max (110, 220).
        const engine::Vec4 safe = engine->Service<engine::SafeArea>().Rect();
        return {Vec2(safe.x, safe.y), Vec2(safe.x + safe.z, safe.y + safe.w)};
    }
    // Measures each text's RectTransform, not its glyphs, so a text box wider than its words
    // counts at full width. The words are added to the name to tell equally named objects apart in
    // a failure.
    static std::vector<NamedRect> Texts(IWindow* window) {
        std::vector<NamedRect> texts;
        for (auto* text : window->RectTransform()->GetSceneObject()->GetComponentsInChildren<engine::Text>(false))
            texts.push_back({text->GetSceneObject()->Name() + " '" + text->text + "'",
                             OnScreen(*text->GetComponent<engine::RectTransform>())});
        return texts;
    }

    WindowSystem* windows = nullptr;
};

TEST_F(ScreenLayoutTest, EveryScreensTextsLieInsideTheSafeAreaAndClearOfEachOther) {
    // All the screens exist at once, so their texts lie over one another. That does no harm, as
    // texts are compared within one screen and with the settings canvas, not between screens.
    IWindow* screens[] = {windows->ForceGet<LoadingWindow>(), windows->ForceGet<MainMenuWindow>(),
                          windows->ForceGet<GamePlayWindow>(), windows->ForceGet<GameWonWindow>(),
                          windows->ForceGet<GameFailedWindow>()};
    auto* settings = windows->ForceGet<StaticMainCanvas>();
    Frame(2);
    for (int notch : {0, 80}) {
        SCOPED_TRACE("notch " + std::to_string(notch));
        Notch(notch);
        const ScreenRect safe = SafeArea();
        // Measured after the notch is set, on every pass, because the settings canvas is laid out
        // again too. The check for texts matters: with an empty list the comparisons below would
        // pass without comparing anything.
        const std::vector<NamedRect> above = Texts(settings);
        ASSERT_FALSE(above.empty());
        for (IWindow* screen : screens) {
            SCOPED_TRACE(screen->RectTransform()->GetSceneObject()->Name());
            std::vector<NamedRect> texts = Texts(screen);
            ASSERT_FALSE(texts.empty());
            // The settings button is over the screens the player plays from; the result screens
            // and the loading cover hide it.
            const bool underSettings = dynamic_cast<MainMenuWindow*>(screen) || dynamic_cast<GamePlayWindow*>(screen);
            for (size_t i = 0; i < texts.size(); ++i) {
                EXPECT_TRUE(texts[i].rect.Inside(safe)) << texts[i].name;
                // Starting after i compares every pair once and keeps a text from being compared
                // with itself.
                for (size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(texts[i].rect.Overlaps(texts[j].rect)) << texts[i].name << " and " << texts[j].name;
                for (const NamedRect& setting : above)
                    EXPECT_FALSE(underSettings && texts[i].rect.Overlaps(setting.rect))
                        << texts[i].name << " and " << setting.name;
            }
        }
    }
}

// The game's player at the end of a level, the level camera behind it, the game-end emoji and the
// 'Max!' badges on the canvas above the result screens.
class ResultBadgesTest : public ScreenLayoutTest {
protected:
    void SetUp() override {
        ScreenLayoutTest::SetUp();
        states = PlaceStates();
        // Looks without creating, and places a camera system just when none is there yet. Runner
        // later dereferences the result of the same look-up, so one has to exist by the end of the
        // set-up.
        if (!TolvarGames::Core::Tolvar::FindSystem<TolvarGames::Cameras::CameraSystem>())
            Place<TolvarGames::Cameras::CameraSystem>("CameraSystem");
        auto* above = engine->Instantiate(*Load("ui/feedback/FeedbackCanvas.json"))->GetComponent<engine::Canvas>();
        Place<FeedbackSystem>("FeedbackSystem", [&](FeedbackSystem& system) {
            system.feedbackPrefabs.push_back(Load("ui/feedback/TextFeedback.json"));
            system.feedbackPrefabs.push_back(Load("ui/feedback/EmojiFeedback.json"));
        });
        // Both bindings spawn onto the same canvas, the one instantiated above, so the badges of
        // either kind are measured against the screen in the same way.
        Place<GameEndFeedback>("GameEndFeedback", [&](GameEndFeedback& binding) { binding.canvas = above; });
        Place<InflationFeedback>("InflationFeedback", [&](InflationFeedback& binding) { binding.canvas = above; });
        windows->ForceGet<StaticMainCanvas>();
        engine->Instantiate(*Load("cameras/MainCamera.json"));
        player = engine->Instantiate(*Load("player/Player.json"));
        Frame(120);  // the level camera settles behind the player
    }

    // The runner as the level camera shows it: its feet, middle and head.
    std::vector<Vec2> Runner() const {
        // The heights run along the player's own up axis: standing upright at y = 0, the points
        // lie at 0, 0.9 and 1.8. The level camera turns them into screen pixels, the unit of the
        // badge rectangles, and the conversion to Vec2 drops the depth.
        engine::Camera* camera = TolvarGames::Core::Tolvar::FindSystem<TolvarGames::Cameras::CameraSystem>()->MainCamera();
        const engine::Transform& base = *engine->FindWithTag("Player")->GetTransform();
        std::vector<Vec2> points;
        for (float height : {0.0f, 0.9f, 1.8f}) points.emplace_back(camera->WorldToScreenPoint(base.Position() + base.Up() * height));
        return points;
    }
    // The badges up now: the result screen's face and every spawned feedback badge's content.
    std::vector<NamedRect> Badges(engine::RectTransform* face) {
        // The face is listed without conditions. Feedback badges count when the pool has them
        // spawned and their content has a scale above zero, which leaves out idle pooled ones and
        // those not yet grown. Whatever is not a TextFeedback is called an emoji, so a new kind of
        // feedback would be counted as one.
        std::vector<NamedRect> badges{{"face", OnScreen(*face)}};
        auto& pools = engine->Service<engine::ObjectPools>();
        for (auto* badge : engine->FindObjectsOfType<BaseFeedback>())
            if (pools.IsSpawned(badge->GetSceneObject()) && badge->content && badge->content->LocalScale().x > 0)
                badges.push_back({dynamic_cast<TextFeedback*>(badge) ? "'Max!'" : "emoji", OnScreen(*badge->content)});
        return badges;
    }

    GameStateSystem* states = nullptr;
    engine::SceneObject* player = nullptr;
};

TEST_F(ResultBadgesTest, NoBadgeCoversTheResultButtonOrTheRunner) {
    // Fetched once, since the same player serves all four passes.
    auto* arm = player->GetComponentInChildren<TolvarGames::GamePlay::Player::Body::LeftArm>(true);
    ASSERT_NE(arm, nullptr);
    for (int notch : {0, 80}) {
        for (bool won : {true, false}) {
            SCOPED_TRACE(std::string(won ? "won" : "failed") + ", notch " + std::to_string(notch));
            Notch(notch);
            // The pass before ended in a won or failed game, so each one goes back to the ready
            // state before starting again.
            states->MoveToStateInstantly(typeid(GameReadyState));
            Frame(3);
            states->StartGame();
            Frame(3);
            // Takes the full amount off before adding it, so every pass reaches the maximum afresh
            // instead of beginning with the arm the last pass left full.
            arm->OnCollectBodyPart(-arm->inflationMaxRate);
            Frame();
            arm->OnCollectBodyPart(arm->inflationMaxRate);  // 'Max!' pops up over the arm just before the end
            Frame(10);
            if (won)
                states->WinGame();
            else
                states->FailGame();

            Frame();
            // The casts give both branches a common type, as the two window classes do not convert
            // to each other. The look-up needs the frame above, in which the screen comes up.
            IWindow* screen = won ? static_cast<IWindow*>(windows->Get<GameWonWindow>())
                                  : static_cast<IWindow*>(windows->Get<GameFailedWindow>());
            ASSERT_NE(screen, nullptr);
            engine::RectTransform* face = won ? windows->Get<GameWonWindow>()->smileRectTransform.Get()
                                              : windows->Get<GameFailedWindow>()->sadPanelRectTransform.Get();
            auto* button = screen->RectTransform()->GetSceneObject()->GetComponentInChildren<RestartButton>();
            ASSERT_TRUE(face && button);
            // Button and runner are measured once, before the loop, and taken as still. The badges
            // move and scale, so they are measured again on every frame.
            const ScreenRect buttonRect = OnScreen(*button->GetComponent<engine::RectTransform>());
            const std::vector<Vec2> runner = Runner();
            for (const Vec2& point : runner) ASSERT_GT(point.y, buttonRect.max.y);  // in view, above the button
            // Counts emoji sightings, one for each emoji badge in a frame. More than 30 over 100
            // frames shows that the overlap checks had something to examine, since they would also
            // pass with no emoji at all.
            int emojiFrames = 0;
            for (int frame = 0; frame < 100; ++frame) {
                for (const NamedRect& badge : Badges(face)) {
                    if (badge.name == "emoji") ++emojiFrames;
                    EXPECT_NE(badge.name, "'Max!'") << "over the result screen, frame " << frame;
                    EXPECT_FALSE(badge.rect.Overlaps(buttonRect)) << badge.name << " over the button, frame " << frame;
                    for (const Vec2& point : runner) {
                        EXPECT_FALSE(badge.rect.Contains(point))
                            << badge.name << " over the runner at " << point.x << ", " << point.y << ", frame " << frame;
                    }
                }
                Frame();
            }
            EXPECT_GT(emojiFrames, 30) << "the game-end emoji was shown";
            EXPECT_FALSE(windows->Get<StaticMainCanvas>()
                             ->RectTransform()
                             ->GetSceneObject()
                             ->GetComponentInChildren<TolvarGames::Windows::PopUp::SettingsPanel>())
                << "the settings button is hidden under the result screen";
        }
    }
}

}  // namespace
}  // namespace uitest
