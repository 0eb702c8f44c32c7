// The currency panel: what it shows by the currency's rules, counting changes over a second and
// settling when cut short, the flight of icons into its icon, and its answers to the currency events.
#include <limits>
#include <string>
#include <vector>

#include "economy/AmountLimits.h"
#include "economy/EconomyTypes.h"
#include "economy/currency/CurrencyData.h"
#include "economy/currency/CurrencyPanelHandler.h"
#include "economy/currency/CurrencyParticleFlow.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "framework/events/CurrencyEvents.h"
#include "framework/events/EventManager.h"
#include "tests/economy/EconomyFixture.h"
#include "util/DoubleExtentions.h"

using engine::SceneObject;
using TolvarGames::Currency::CurrencyData;
using TolvarGames::Currency::CurrencyPanelHandler;
using TolvarGames::Currency::CurrencyParticleFlow;
using TolvarGames::Events::CurrencySpentEvent;
using TolvarGames::Events::EventManager;
using TolvarGames::Events::IsCurrencyEnoughEvent;

namespace {

// Drives currency panels through the shared coin currency and reads back their text, child objects
// and counting state. A change is saved on the coin first; the coin then tells its panels, which
// count towards the new amount, or hands a flying change to one panel, whose landing starts the
// count. Time moves only when a test runs Frame or Seconds, so what is checked right after a call
// is what that call did by itself. MakePanel must come after SetUp has made the coin and the
// canvas, and after any display settings a test wants in the first text.
class CurrencyPanelTest : public testsupport::EconomyTest {
protected:
    void RegisterTypes() override {
        EconomyTest::RegisterTypes();
        engine::RegisterUiTypes();
    }
    void SetUp() override {
        EconomyTest::SetUp();
        engine->GetApplication().SetScreenSize(1080, 1920);
        PlaceTolvar();
        coin = Coin();
        coin->icon = std::make_shared<engine::Sprite>();
        coin->icon->shape = engine::SpriteShape::Coin;
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    // Each call adds another panel for the same coin. The panel is wired while inactive, so
    // enabling it at the end already finds the currency, text and icon. It starts with two
    // children, the text and the icon, which is the base the child counts in the flight test build
    // on.
    CurrencyPanelHandler* MakePanel(const std::string& name = "Panel") {
        auto* panel = SceneObject::Create(name, canvas);
        panel->AddComponent<engine::RectTransform>();
        panel->SetActive(false);
        auto* text = SceneObject::Create("Amount", panel)->AddComponent<engine::Text>();
        text->GetSceneObject()->AddComponent<engine::RectTransform>();
        auto* image = SceneObject::Create("Icon", panel)->AddComponent<engine::Image>();
        image->GetSceneObject()->AddComponent<engine::RectTransform>();
        auto* handler = panel->AddComponent<CurrencyPanelHandler>();
        handler->currencyData = coin;
        handler->currencyText = text;
        handler->currencyImage = image;
        panel->SetActive(true);
        return handler;
    }
    static const std::string& Shown(CurrencyPanelHandler* panel) { return panel->currencyText->text; }
    // Frames of exactly `seconds` of game time in 1/60 s steps.
    void Seconds(double seconds) { Frame(static_cast<int>(seconds * 60 + 0.5)); }
    // A whole flight of ten icons, the last landing included, with a frame to spare.
    static double FlightSeconds() { return 0.7 + 9 * CurrencyParticleFlow::kDepartureGap + 1.0 / 60; }

    std::shared_ptr<CurrencyData> coin;
    SceneObject* canvas = nullptr;
};

TEST_F(CurrencyPanelTest, ThePanelShowsTheSavedAmountByTheCurrencysRules) {
    // Abbreviation wins when both flags are set: 1500 shows as 1.50k, not 1,500. Formatting alone
    // groups the digits, and with neither flag they stand bare. A special format puts the amount
    // in place of {0}, so 12 in x{0}! gives x12!, while one made of blanks counts as not set.
    struct Case {
        bool abbreviate, format;
        std::string special;
        double amount;
        std::string shown;
    } cases[] = {
        {true, true, "", 1500, "1.50k"},      {false, true, "", 1234567, "1,234,567"},
        {false, false, "", 1234567, "1234567"}, {false, false, "", 0, "0"},
        {true, true, "x{0}!", 12, "x12!"},    {true, true, "   ", 12, "12"},
    };
    for (const auto& c : cases) {
        coin->willAbbrivate = c.abbreviate;
        coin->willFormat = c.format;
        coin->specialFormat = c.special;
        coin->Currency(c.amount);
        // The panel is made after the coin is set up, so this checks the text shown on enabling,
        // with no change announced to it. It is destroyed at the end of the pass, leaving a single
        // panel per case.
        auto* panel = MakePanel();
        EXPECT_EQ(Shown(panel), c.shown) << c.amount;
        EXPECT_EQ(panel->currencyImage->sprite, coin->icon);
        engine->DestroyImmediate(panel->GetSceneObject());
    }
}

TEST_F(CurrencyPanelTest, AChangeCountsOverASecondAndASecondChangeSettlesTheFirst) {
    coin->willAbbrivate = false;
    coin->Currency(100);
    auto* panel = MakePanel();
    coin->AddCurrency(60, false);  // counted
    Seconds(0.5);
    EXPECT_TRUE(panel->IsCounting());
    // The amounts here stay below 1000, so the text holds no suffix or separator that would stop
    // stod early. The bounds are loose on purpose: they hold for any easing of the count from 100
    // to 160.
    const double halfway = std::stod(Shown(panel));
    EXPECT_GT(halfway, 100);
    EXPECT_LT(halfway, 160);

    coin->AddCurrency(40, false);  // cuts the first short: it jumps to 160 and counts the next 40
    EXPECT_EQ(panel->ShownCurrency(), 160);
    Seconds(0.3);
    EXPECT_GE(std::stod(Shown(panel)), 160);
    // 0.3 + 0.8 = 1.1 s since the second change, just past the one-second count.
    Seconds(0.8);
    EXPECT_FALSE(panel->IsCounting());
    EXPECT_EQ(Shown(panel), "200");
    EXPECT_EQ(panel->ShownCurrency(), 200);

    coin->AddCurrency(5, true);  // instant
    EXPECT_EQ(Shown(panel), "205");
}

TEST_F(CurrencyPanelTest, DisablingDuringACountSettlesItAndEnablingShowsTheSavedAmount) {
    auto* panel = MakePanel();
    coin->AddCurrency(30, false);
    Seconds(0.2);
    // Only 0.2 s of the count has run, yet the panel settles on the full 30 and does not stop at
    // the number it had reached.
    panel->SetEnabled(false);
    EXPECT_FALSE(panel->IsCounting());
    EXPECT_EQ(panel->ShownCurrency(), 30);
    coin->Currency(45);  // changed while nothing listens
    // Enabling reads the saved 45 and shows it without counting up from the settled 30.
    panel->SetEnabled(true);
    EXPECT_EQ(Shown(panel), "45");
    EXPECT_EQ(panel->ShownCurrency(), 45);
}

TEST_F(CurrencyPanelTest, FlightsGoToTheLastEnabledPanelAndLandBeforeTheCount) {
    auto* first = MakePanel("First");
    auto* second = MakePanel("Second");
    int completed = 0;
    coin->AddCurrency(10, engine::Vec2{0, 0}, [&] { ++completed; });
    // The amount is saved as the flight starts; the panels still show 0 until the icons land, so a
    // flight that is cut off loses no coins.
    EXPECT_EQ(coin->Currency(), 10);
    Frame();
    EXPECT_EQ(second->GetTransform()->ChildCount(), 12u);  // text, icon and ten flying icons
    EXPECT_EQ(first->GetTransform()->ChildCount(), 2u);
    EXPECT_EQ(Shown(second), "0");
    Seconds(FlightSeconds());
    // The callback runs once for the whole flight, not once for each of its ten icons.
    EXPECT_EQ(completed, 1);
    Frame();
    EXPECT_EQ(second->GetTransform()->ChildCount(), 2u);
    EXPECT_TRUE(first->IsCounting());  // the landed change counts on every panel
    EXPECT_TRUE(second->IsCounting());
    Seconds(1.1);
    EXPECT_EQ(Shown(first), "10");
    EXPECT_EQ(Shown(second), "10");

    // Disabling the earlier panel leaves the flights with the later one (as the in-game screen goes
    // after the won screen came); disabling that one empties the slot: flying changes are saved and
    // fly nowhere, and re-enabling the earlier one gives them back to it.
    first->SetEnabled(false);
    // A change of 5 flies ten icons as well, so the number of icons does not follow the amount.
    coin->AddCurrency(5, engine::Vec2{0, 0}, [&] { ++completed; });
    Frame();
    EXPECT_EQ(second->GetTransform()->ChildCount(), 12u);
    Seconds(FlightSeconds());
    EXPECT_EQ(completed, 2);
    second->SetEnabled(false);
    coin->AddCurrency(5, engine::Vec2{0, 0}, [&] { ++completed; });
    // A full flight's time passes so that an unwanted completion would have shown up; completed
    // stays at 2 while the coin still rises to 10 + 5 + 5 = 20.
    Seconds(FlightSeconds());
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(coin->Currency(), 20);
    EXPECT_EQ(second->GetTransform()->ChildCount(), 2u);
    first->SetEnabled(true);
    coin->AddCurrency(5, engine::Vec2{0, 0}, [&] { ++completed; });
    Frame();
    EXPECT_EQ(first->GetTransform()->ChildCount(), 12u);
}

TEST_F(CurrencyPanelTest, EveryEnabledPanelAnswersTheCurrencyEvents) {
    coin->Currency(50);
    MakePanel();
    int enough = 0, tooLittle = 0;
    // The price equals the amount held, and that counts as enough. These three events are sent
    // while there is one panel, since a second would answer each of them too and double the
    // counts.
    EventManager::Send(IsCurrencyEnoughEvent::Create(50, [&] { ++enough; }, [&] { ++tooLittle; }));
    // 51 is more than the 50 held, so the answer due is the missing callback: nothing is called
    // and enough stays at 1.
    EventManager::Send(IsCurrencyEnoughEvent::Create(51, [&] { ++enough; }, nullptr));
    EventManager::Send(IsCurrencyEnoughEvent::Create(51, nullptr, [&] { ++tooLittle; }));
    EXPECT_EQ(enough, 1);
    EXPECT_EQ(tooLittle, 1);

    MakePanel("Second");  // two panels of one currency: the spend is taken twice
    EventManager::Send(CurrencySpentEvent::Create(20));
    // Each of the two panels takes 20, so 50 - 20 - 20 = 10.
    EXPECT_EQ(coin->Currency(), 10);
}

}  // namespace

TEST_F(CurrencyPanelTest, RequestsBeyondTheRangeSaturateAndThePanelCountsToTheSavedAmount) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kMax = TolvarGames::Economy::AmountLimits::kMax;
    enum class Request { Set, Add, Spend };
    // NaN leaves the 12 alone, and infinities go to the floor or the ceiling by their sign,
    // reversed for a spend. A warning belongs to requests that are not finite: 1e308 set or added
    // is clamped silently, but as a spend it passes through a float, becomes infinite and warns.
    const struct {
        const char* name;
        Request request;
        double value;
        double saved;  // from 12
        bool warned;
    } cases[] = {
        {"set NaN", Request::Set, kNaN, 12, true},          {"set +inf", Request::Set, kInf, kMax, true},
        {"set -inf", Request::Set, -kInf, 0, true},         {"set 1e308", Request::Set, 1e308, kMax, false},
        {"add NaN", Request::Add, kNaN, 12, true},          {"add +inf", Request::Add, kInf, kMax, true},
        {"add -inf", Request::Add, -kInf, 0, true},         {"add 1e308", Request::Add, 1e308, kMax, false},
        {"spend NaN", Request::Spend, kNaN, 12, true},      {"spend +inf", Request::Spend, kInf, 0, true},
        {"spend -inf", Request::Spend, -kInf, kMax, true},
        {"spend 1e308 (infinite as the event's float)", Request::Spend, 1e308, 0, true},
    };
    coin->willAbbrivate = false;  // grouped whole numbers show the amount exactly
    CurrencyPanelHandler* panel = MakePanel();
    std::vector<double> changes;
    coin->AddVisibleCurrencyUpdate([&](double change, bool) { changes.push_back(change); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Returning to 12 instantly ends any count left from the case before, and clearing the log
        // afterwards leaves just this request's warnings to be counted.
        coin->SetCurrency(12, true);
        log->Clear();
        switch (c.request) {
            case Request::Set: coin->SetCurrency(c.value, false); break;
            case Request::Add: coin->AddCurrency(c.value, false); break;
            case Request::Spend:
                // The spend goes through the panel, which answers the event; with one panel it is
                // taken once.
                EventManager::Send(CurrencySpentEvent::Create(static_cast<float>(c.value)));
                break;
        }
        EXPECT_EQ(coin->Currency(), c.saved);
        ASSERT_FALSE(changes.empty());
        // The refused NaN must announce a change of 0. Had it announced nothing, the last entry
        // would still be the one from the return to 12.
        EXPECT_EQ(changes.back(), c.saved - 12) << "the change the saved amount took";
        Frame();
        // One frame into the count the text must already be a plain number: a minus sign, NaN or
        // infinity would fail the pattern.
        EXPECT_THAT(Shown(panel), testing::ContainsRegex("^[0-9,]+$")) << "counting";
        Seconds(1.1);
        EXPECT_EQ(Shown(panel), TolvarGames::Utilities::DoubleExtentions::FormatGrouped(c.saved));
        EXPECT_EQ(log->Count(engine::LogLevel::Warning), c.warned ? 1u : 0u);
    }
}
