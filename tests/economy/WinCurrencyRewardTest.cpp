// The win reward: what a won level pays (its own amount when its template sets one), paid after
// the delay, an award still waiting when the application pauses paid at once, and a huge one
// saturating.
#include <cmath>

#include "economy/AmountLimits.h"
#include "economy/EconomyTypes.h"
#include "economy/currency/CurrencyData.h"
#include "economy/currency/LevelCurrencyReward.h"
#include "economy/currency/WinCurrencyReward.h"
#include "framework/events/EventManager.h"
#include "framework/events/GameStateEvents.h"
#include "tests/economy/EconomyFixture.h"

using engine::SceneObject;
using TolvarGames::Currency::CurrencyData;
using TolvarGames::Currency::LevelCurrencyReward;
using TolvarGames::Currency::WinCurrencyReward;
using TolvarGames::Events::EventManager;
using TolvarGames::Events::GameWonEvent;

namespace {

class WinCurrencyRewardTest : public testsupport::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        PlaceTolvar();
        coin = Coin();
        reward = Place<WinCurrencyReward>("Reward", [&](WinCurrencyReward& r) { r.currencyData = coin; });
    }
    // A level on the field whose template pays `amount`.
    SceneObject* LevelPaying(double amount) {
        auto* level = SceneObject::Create("Level");
        SceneObject::Create("Reward", level)->AddComponent<LevelCurrencyReward>()->amount = amount;
        return level;
    }
    void Win() {
        EventManager::Send(GameWonEvent::Create(nullptr));
        Frame(30);  // past the 0.3 s delay
    }

    std::shared_ptr<CurrencyData> coin;
    WinCurrencyReward* reward = nullptr;
};

TEST_F(WinCurrencyRewardTest, AWinPaysTheLevelsAmountOrTheAuthoredOneWhenTheLevelSetsNone) {
    EXPECT_EQ(reward->amount, 10);
    Win();
    EXPECT_EQ(coin->Currency(), 10);

    SceneObject* level = LevelPaying(25);
    Win();
    EXPECT_EQ(coin->Currency(), 35);

    // The next level has no amount of its own: the authored one again.
    engine->Destroy(level);
    Frame();
    reward->amount = 7;
    Win();
    EXPECT_EQ(coin->Currency(), 42);
}

TEST_F(WinCurrencyRewardTest, AnAwardWaitingWhenTheAppPausesIsPaidAtOnceAndOnlyOnce) {
    LevelPaying(25);
    EventManager::Send(GameWonEvent::Create(nullptr));
    Frame();
    EXPECT_EQ(coin->Currency(), 0);
    reward->OnApplicationPause(true);
    EXPECT_EQ(coin->Currency(), 25);
    Frame(30);
    EXPECT_EQ(coin->Currency(), 25);
    EXPECT_EQ(WinCurrencyReward::PendingThisRun(), 0);
}

TEST_F(WinCurrencyRewardTest, AHugeRewardSaturatesTheCoinsAndTheRunsEarnings) {
    LevelPaying(1e308);
    Win();
    Win();
    EXPECT_EQ(coin->Currency(), TolvarGames::Economy::AmountLimits::kMax);
    EXPECT_TRUE(std::isfinite(WinCurrencyReward::EarnedThisRun()));
    EXPECT_LE(WinCurrencyReward::EarnedThisRun(), TolvarGames::Economy::AmountLimits::kMax);
}

}  // namespace
