/*
 * Ties the currency and score types to the names that content uses for them. The strings carry no
 * "Economy" part, although the function sits in that namespace: they are names of their own and do
 * not change when code moves.
 */
#include "economy/EconomyTypes.h"

#include "economy/currency/CurrencyData.h"
#include "economy/currency/CurrencyPanelHandler.h"
#include "economy/currency/CurrencySystem.h"
#include "economy/currency/LevelCurrencyReward.h"
#include "economy/currency/WinCurrencyReward.h"
#include "economy/score/RunScore.h"
#include "economy/score/ScoreSystem.h"
#include "economy/score/ScoreText.h"
#include "engine/content/TypeRegistration.h"

namespace TolvarGames::Economy {

void RegisterEconomyTypes() {
    // `Currency::` is found in the enclosing TolvarGames namespace. A namespace of the same name
    // declared inside Economy would be found first and hide it.
    engine::RegisterType<Currency::CurrencyData>("TolvarGames.Currency.CurrencyData");
    engine::RegisterType<Currency::CurrencyPanelHandler>("TolvarGames.Currency.CurrencyPanelHandler");
    engine::RegisterType<Currency::CurrencySystem>("TolvarGames.Currency.CurrencySystem");
    engine::RegisterType<Currency::WinCurrencyReward>("TolvarGames.Currency.WinCurrencyReward");
    engine::RegisterType<Currency::LevelCurrencyReward>("TolvarGames.Currency.LevelCurrencyReward");
    engine::RegisterType<Score::ScoreSystem>("TolvarGames.Score.ScoreSystem");
    engine::RegisterType<Score::RunScore>("TolvarGames.Score.RunScore");
    engine::RegisterType<Score::ScoreText>("TolvarGames.Score.ScoreText");
}

}  // namespace TolvarGames::Economy
