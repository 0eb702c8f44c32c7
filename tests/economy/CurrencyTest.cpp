// Currencies: the saved amount, its floor and ceiling, the two change announcements, the catalogue, and the
// abbreviated texts of counters.
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "economy/AmountLimits.h"
#include "economy/EconomyTypes.h"
#include "economy/currency/CurrencyData.h"
#include "economy/currency/CurrencySystem.h"
#include "tests/economy/EconomyFixture.h"
#include "util/DoubleExtentions.h"
#include "util/ExtentionHelpers.h"

using TolvarGames::Currency::CurrencyData;
using TolvarGames::Currency::CurrencySystem;
using TolvarGames::Save::SaveFormat;
using TolvarGames::Utilities::DoubleExtentions;
using TolvarGames::Utilities::ExtentionHelpers;

namespace {

// Checks the currency's saved amount and its announcements without a panel, the handlers being
// lambdas that record what they are told, and then the number texts that counters use. Setting or
// adding clamps the request, saves the result and announces the difference between the old and new
// saved amounts, either to the plain handlers or to the one flow handler. Tests that restart must
// place the Tolvar object again and make a new coin, which finds its amount by key. The last three
// tests call pure functions and need no fixture.
class CurrencyTest : public testsupport::EconomyTest {};

TEST_F(CurrencyTest, AFreshInstallReadsZeroAndAmountsNeverGoBelowZero) {
    auto coin = Coin();
    EXPECT_EQ(coin->saveKey(), "Tolvar.Currency.Coin");
    EXPECT_EQ(coin->Currency(), 0);
    EXPECT_EQ(coin->SetCurrency(-5, false), 0);
    // The calls return the amount after clamping, not the request: 0 + 12.5 is kept as 12.5, and
    // 12.5 - 20 comes back as 0.
    EXPECT_EQ(coin->AddCurrency(12.5, false), 12.5);
    EXPECT_EQ(coin->AddCurrency(-20, false), 0);
    coin->Currency(std::nan(""));
    EXPECT_EQ(coin->Currency(), 0);
}

TEST_F(CurrencyTest, TheAmountSurvivesARestartUnderItsKey) {
    PlaceTolvar();
    Coin()->AddCurrency(30, false);
    Restart();
    PlaceTolvar();
    // This is a new coin object, so the 30 can only have come from the save under its key. The
    // default of -1 in the next check would give away a missing entry.
    EXPECT_EQ(Coin()->Currency(), 30);
    EXPECT_EQ(Saves()->Get<double>("Tolvar.Currency.Coin", -1.0), 30);
}

TEST_F(CurrencyTest, PlainChangesReachEveryHandlerWithTheChangeTheAmountTook) {
    auto coin = Coin();
    // Set before the handlers are added, so this first 10 is in neither list.
    coin->Currency(10);
    std::vector<std::pair<double, bool>> first, second;
    const int token = coin->AddVisibleCurrencyUpdate([&](double c, bool a) { first.emplace_back(c, a); });
    coin->AddVisibleCurrencyUpdate([&](double c, bool a) { second.emplace_back(c, a); });
    coin->AddCurrency(5, true);
    coin->SetCurrency(-3, false);  // stored as 0: from 15 down to 0
    EXPECT_EQ(first, (std::vector<std::pair<double, bool>>{{5, true}, {-15, false}}));
    EXPECT_EQ(second, first);
    coin->RemoveVisibleCurrencyUpdate(token);
    coin->AddCurrency(1, false);
    EXPECT_EQ(first.size(), 2u);
    // The removed token silences its own handler alone; the other one hears the third change.
    EXPECT_EQ(second.size(), 3u);
}

TEST_F(CurrencyTest, AFlyingChangeGoesToTheFlowHandlerOnlyAndWithoutOneNeverCompletes) {
    auto coin = Coin();
    int visible = 0, completed = 0;
    coin->AddVisibleCurrencyUpdate([&](double, bool) { ++visible; });
    EXPECT_EQ(coin->AddCurrency(7, engine::Vec2{1, 2}, [&] { ++completed; }), 7);
    EXPECT_EQ(completed, 0);  // no panel flies it: saved, but never completed

    double flownChange = 0;
    engine::Vec3 flownFrom{};
    coin->SetCurrencyUpdateFlow([&](double change, engine::Vec3 from, std::function<void()> done) {
        flownChange = change;
        flownFrom = from;
        done();
    });
    coin->AddCurrency(3, engine::Vec2{4, 5}, [&] { ++completed; });
    EXPECT_EQ(flownChange, 3);
    EXPECT_EQ(flownFrom, (engine::Vec3{4, 5, 0}));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(visible, 0);  // the flight announces the plain change when it lands
    EXPECT_EQ(coin->Currency(), 10);
}

TEST_F(CurrencyTest, AFlyingRequestBeyondTheRangeFliesTheChangeTheAmountTook) {
    constexpr double kMax = TolvarGames::Economy::AmountLimits::kMax;
    // From 12, NaN flies a change of 0, while infinity and 1e308 both fly kMax - 12, the part that
    // still fitted under the ceiling.
    const struct {
        double request, saved;
    } cases[] = {{std::nan(""), 12}, {std::numeric_limits<double>::infinity(), kMax}, {1e308, kMax}};
    auto coin = Coin();
    double flown = 0;
    coin->SetCurrencyUpdateFlow([&](double change, engine::Vec3, std::function<void()>) { flown = change; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        coin->Currency(12);
        EXPECT_EQ(coin->AddCurrency(c.request, engine::Vec2{0, 0}, {}), c.saved);
        EXPECT_EQ(flown, c.saved - 12);
    }
}

TEST_F(CurrencyTest, ASavedAmountThatIsNotFiniteReadsAsZeroWithOneWarningAndTheWinsCoinsStay) {
    using Limits = std::numeric_limits<double>;
    for (SaveFormat format : {SaveFormat::JSON, SaveFormat::Binary}) {
        for (double saved : {Limits::quiet_NaN(), Limits::infinity(), -Limits::infinity()}) {
            SCOPED_TRACE(std::string(format == SaveFormat::JSON ? "JSON " : "Binary ") +
                         std::to_string(saved));
            RestartWithoutSavedData(format);
            PlaceTolvar();
            // Written straight to the save, because the currency's own setters would not store
            // such a value.
            Saves()->Set<double>("Tolvar.Currency.Coin", saved);
            Restart();
            // The app system is placed with the same format again so that the save is read back
            // the way it was written.
            PlaceAppSystem(format);
            PlaceTolvar();
            auto coin = Coin();
            EXPECT_EQ(coin->Currency(), 0);
            // The second read shows that the warning is given once and not at every read.
            EXPECT_EQ(coin->Currency(), 0);
            EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1u);
            EXPECT_TRUE(log->Contains(engine::LogLevel::Warning,
                                      "Currency 'Coin': the saved amount under 'Tolvar.Currency.Coin' is " +
                                          DoubleExtentions::FormatWhole(saved) + "; it reads as 0."));
            // 0 + 10 = 10 replaces the bad value in the save, so the next run reads 10 and has
            // nothing to warn about.
            EXPECT_EQ(coin->AddCurrency(10, false), 10);
            Restart();
            PlaceAppSystem(format);
            PlaceTolvar();
            EXPECT_EQ(Coin()->Currency(), 10);
            EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0u);
        }
    }
}

TEST_F(CurrencyTest, TheCatalogueFindsTheFirstExactKey) {
    auto first = Coin(), second = Coin();
    auto* system = Place<CurrencySystem>("Currencies", [&](CurrencySystem& s) {
        s.currencyScriptables = {first, second};
    });
    // Both entries have the key Coin and the earlier one in the list wins. Case and full length
    // must match, and a miss gives null.
    EXPECT_EQ(system->GetCurrency("Coin"), first);
    EXPECT_EQ(system->GetCurrency("coin"), nullptr);
    EXPECT_EQ(system->GetCurrency("Coi"), nullptr);
}

TEST(AbbrivateNumTest, TheSuffixTableHasTheSinglesThenEveryPair) {
    const auto& table = ExtentionHelpers::CURRENCY_ABBREVATIONS();
    // 5 single letters and 26 * 26 = 676 pairs make 681. The pair of letters i and j, counted from
    // 0, sits at 5 + 26 * i + j: ba is at 5 + 26 = 31 and zz at 5 + 675 = 680.
    ASSERT_EQ(table.size(), 681u);
    EXPECT_EQ(table[0], "k");
    EXPECT_EQ(table[4], "q");
    EXPECT_EQ(table[5], "aa");
    EXPECT_EQ(table[6], "ab");
    EXPECT_EQ(table[31], "ba");
    EXPECT_EQ(table[680], "zz");
}

TEST(AbbrivateNumTest, NumbersAbbreviateToFourCharactersAndASuffix) {
    // The suffix is chosen before rounding: 999.6 is under 1000 and is merely grouped as 1,000,
    // and 999999 is 999.999 thousands and rounds to 1000k instead of moving up to m. Decimals
    // shrink from two to one to none as the leading part grows. 4.56e97 is 45.6 times 1000 to the
    // 32nd, so it takes entry 31, ba. Negative numbers are grouped, not abbreviated.
    const std::vector<std::pair<double, std::string>> cases{
        {0, "0"},          {999, "999"},        {999.6, "1,000"},    {-1234, "-1,234"},
        {1000, "1.00k"},   {1500, "1.50k"},     {12345, "12.3k"},    {123456, "123k"},
        {999999, "1000k"}, {1000000, "1.00m"},  {2.5e9, "2.50b"},    {1e12, "1.00t"},
        {1e15, "1.00q"},   {1e18, "1.00aa"},    {1e21, "1.00ab"},    {4.56e97, "45.6ba"}};
    for (const auto& [num, text] : cases) EXPECT_EQ(DoubleExtentions::AbbrivateNum(num), text) << num;
}

TEST(AbbrivateNumTest, GroupingUsesOneFixedCulture) {
    EXPECT_EQ(DoubleExtentions::FormatGrouped(1234567.6), "1,234,568");
    // A negative that rounds to zero loses its sign; below, halves round away from zero on both
    // sides.
    EXPECT_EQ(DoubleExtentions::FormatGrouped(-0.4), "0");
    EXPECT_EQ(DoubleExtentions::FormatWhole(1234.4), "1234");
    EXPECT_EQ(DoubleExtentions::FormatWhole(2.5), "3");
    EXPECT_EQ(DoubleExtentions::FormatWhole(-2.5), "-3");
    EXPECT_EQ(DoubleExtentions::FormatGrouped(9007199254740991.0), "9,007,199,254,740,991") << "the most coins";
}

}  // namespace
