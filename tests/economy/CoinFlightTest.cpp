// The win's coins in flight as the game shows them: a level camera far down the road, the panel on a
// canvas facing the UI camera. The coins start where the camera shows the runner, spread and land
// one by one, and a panel that comes up while they fly shows the coins owned, at any frame rate.
#include <algorithm>
#include <string>
#include <vector>

#include "cameras/CameraSystem.h"
#include "cameras/CameraTypes.h"
#include "economy/EconomyTypes.h"
#include "economy/currency/CurrencyData.h"
#include "economy/currency/CurrencyPanelHandler.h"
#include "economy/currency/CurrencyParticleFlow.h"
#include "economy/currency/WinCurrencyReward.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "framework/events/EventManager.h"
#include "framework/events/GameStateEvents.h"
#include "tests/economy/EconomyFixture.h"

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using TolvarGames::Currency::CurrencyData;
using TolvarGames::Currency::CurrencyPanelHandler;
using TolvarGames::Currency::CurrencyParticleFlow;
using TolvarGames::Currency::WinCurrencyReward;

namespace {

class CoinFlightTest : public testsupport::EconomyTest {
protected:
    void RegisterTypes() override {
        EconomyTest::RegisterTypes();
        engine::RegisterUiTypes();
        TolvarGames::Cameras::RegisterCameraTypes();
    }
    void SetUp() override {
        EconomyTest::SetUp();
        engine->GetApplication().SetScreenSize(540, 960);
        PlaceTolvar();
        Place<TolvarGames::Cameras::CameraSystem>("CameraSystem");
        coin = Coin();
        coin->willAbbrivate = false;
        coin->icon = std::make_shared<engine::Sprite>();

        // Where the first level ends, the level camera behind and above the runner.
        player = SceneObject::Create("Runner");
        player->SetTag("Player");
        player->GetTransform()->SetPosition(Vec3(-49.75f, 0, 182.4f));
        auto* mainObject = SceneObject::Create("MainCamera");
        mainObject->SetTag("MAINCamera");
        mainObject->GetTransform()->SetPosition(player->GetTransform()->Position() + Vec3(0, 6, -9));
        mainObject->GetTransform()->LookAt(player->GetTransform()->Position() + Vec3(0, 1, 6));
        mainCamera = mainObject->AddComponent<engine::Camera>();

        auto* uiObject = SceneObject::Create("UICamera");
        uiObject->SetTag("UICamera");
        uiObject->GetTransform()->SetPosition(Vec3(0, 1000, 0));
        auto* uiCamera = uiObject->AddComponent<engine::Camera>();

        auto* canvasObject = SceneObject::Create("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(uiCamera);
        canvas->SetPlaneDistance(100);
        auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
        scaler->referenceResolution = Vec2(1080, 1920);
        scaler->match = 0.5f;
        Frame();  // the canvas takes its place
    }

    // A coin panel in the top right corner, as the screens have it.
    CurrencyPanelHandler* MakePanel(const std::string& name = "CoinPanel") {
        auto* panel = SceneObject::Create(name, canvas->GetSceneObject());
        auto* rect = panel->AddComponent<engine::RectTransform>();
        rect->SetAnchorMin(Vec2(1, 1));
        rect->SetAnchorMax(Vec2(1, 1));
        rect->SetPivot(Vec2(1, 1));
        rect->SetSizeDelta(Vec2(320, 110));
        rect->SetAnchoredPosition(Vec2(-30, -270));
        panel->SetActive(false);
        auto* text = SceneObject::Create("Amount", panel)->AddComponent<engine::Text>();
        text->GetSceneObject()->AddComponent<engine::RectTransform>();
        auto* image = SceneObject::Create("Icon", panel)->AddComponent<engine::Image>();
        image->GetSceneObject()->AddComponent<engine::RectTransform>()->SetSizeDelta(Vec2(100, 100));
        auto* handler = panel->AddComponent<CurrencyPanelHandler>();
        handler->currencyData = coin;
        handler->currencyText = text;
        handler->currencyImage = image;
        panel->SetActive(true);
        return handler;
    }
    WinCurrencyReward* PlaceReward() {
        return Place<WinCurrencyReward>("Reward", [&](WinCurrencyReward& reward) {
            reward.currencyData = coin;
            reward.delay = 0;
        });
    }
    // Screen points of the flying icons under `panel`, as the UI camera shows them.
    std::vector<Vec2> IconsOnScreen(CurrencyPanelHandler* panel) const {
        std::vector<Vec2> points;
        for (size_t i = 0; i < panel->GetTransform()->ChildCount(); ++i) {
            engine::Transform* child = panel->GetTransform()->GetChild(i);
            if (child->GetSceneObject()->Name() != "CurrencyIcon" || !child->GetSceneObject()->ActiveSelf()) continue;
            const Vec3 screen = canvas->WorldToScreenPoint(child->Position());
            points.emplace_back(screen.x, screen.y);
        }
        return points;
    }
    Vec2 RunnerOnScreen(const WinCurrencyReward& reward) const {
        const Vec3 screen = mainCamera->WorldToScreenPoint(reward.SenderPosition(*player->GetTransform()));
        return Vec2(screen.x, screen.y);
    }

    std::shared_ptr<CurrencyData> coin;
    SceneObject* player = nullptr;
    engine::Camera* mainCamera = nullptr;
    engine::Canvas* canvas = nullptr;
};

TEST_F(CoinFlightTest, TheWinsCoinsStartOnTheRunnerSpreadAndLandOneByOne) {
    auto* panel = MakePanel();
    auto* reward = PlaceReward();
    const Vec2 runner = RunnerOnScreen(*reward);
    ASSERT_GT(runner.y, 100);  // on screen, in the lower half where the camera keeps the runner
    ASSERT_LT(runner.y, 480);

    TolvarGames::Events::EventManager::Send(TolvarGames::Events::GameWonEvent::Create(nullptr));
    ASSERT_EQ(IconsOnScreen(panel).size(), 10u);
    Frame();  // and stay there once laid out
    for (const Vec2& icon : IconsOnScreen(panel)) EXPECT_LT(glm::distance(icon, runner), 20.0f) << icon.x << ", " << icon.y;

    Frame(18);  // past the scatter
    float widest = 0;
    const std::vector<Vec2> scattered = IconsOnScreen(panel);
    for (const Vec2& a : scattered)
        for (const Vec2& b : scattered) widest = std::max(widest, glm::distance(a, b));
    EXPECT_GT(widest, 5.0f) << "the icons spread rather than fly as one";

    // One icon lands at a time, each on a frame of its own, and the count follows the last.
    std::vector<int> landingFrames;
    size_t flying = scattered.size();
    for (int frame = 0; frame < 90 && flying > 0; ++frame) {
        Frame();
        const size_t now = IconsOnScreen(panel).size();
        EXPECT_LE(flying - now, 1u) << "frame " << frame;
        if (now < flying) landingFrames.push_back(frame);
        if (now > 0) {
            EXPECT_FALSE(panel->IsCounting());
        }
        flying = now;
    }
    EXPECT_EQ(landingFrames.size(), 10u);
    EXPECT_TRUE(panel->IsCounting());
    Frame(61);
    EXPECT_EQ(panel->currencyText->text, "10");
}

TEST_F(CoinFlightTest, APanelThatComesUpWhileCoinsFlyShowsTheCoinsOwnedAtAnyFrameRate) {
    // The won screen's panel sends the flight; the next level's panel comes up before it lands.
    for (double frameSeconds : {1.0 / 60, 0.002}) {
        SCOPED_TRACE(frameSeconds);
        coin->Currency(0);
        auto* won = MakePanel("WonPanel");
        PlaceReward();
        TolvarGames::Events::EventManager::Send(TolvarGames::Events::GameWonEvent::Create(nullptr));
        EXPECT_EQ(coin->Currency(), 10);
        EXPECT_EQ(coin->InFlight(), 10);
        double seconds = 0;
        for (; seconds < 0.2; seconds += frameSeconds) engine->RunFrame(frameSeconds);
        auto* next = MakePanel("NextLevelPanel");
        EXPECT_EQ(next->currencyText->text, "0");
        for (; seconds < 3; seconds += frameSeconds) {
            engine->RunFrame(frameSeconds);
            ASSERT_LE(std::stod(next->currencyText->text), coin->Currency()) << "at " << seconds << " s";
        }
        EXPECT_EQ(coin->InFlight(), 0);
        EXPECT_EQ(won->currencyText->text, "10");
        EXPECT_EQ(next->currencyText->text, "10");
        EXPECT_EQ(next->ShownCurrency(), 10);
        engine->DestroyImmediate(won->GetSceneObject());
        engine->DestroyImmediate(next->GetSceneObject());
        engine->DestroyImmediate(engine->FindFirstObjectOfType<WinCurrencyReward>()->GetSceneObject());
    }
}

TEST_F(CoinFlightTest, AFlightThatNeverLandsLeavesNothingInFlight) {
    // A handler that drops the completion, and a flight whose target went: neither keeps the
    // panels short of the coins owned.
    coin->SetCurrencyUpdateFlow([](double, Vec3, std::function<void()>) {});
    coin->AddCurrency(5, Vec3(0), {});
    EXPECT_EQ(coin->InFlight(), 0);

    auto* panel = MakePanel();
    coin->AddCurrency(7, Vec3(0), {});
    EXPECT_EQ(coin->InFlight(), 7);
    engine->DestroyImmediate(panel->GetSceneObject());
    Frame(90);
    EXPECT_EQ(coin->InFlight(), 0);
    EXPECT_EQ(MakePanel()->currencyText->text, "12");
}

}  // namespace
