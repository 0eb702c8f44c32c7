#pragma once
// Awards a currency for every won level: shortly after the win (once the won screen's panel is up),
// the amount flies from where the player stands into the currency panel and counts up there. An
// award still waiting when the application is paused or quits is paid at once and saved. A level
// sets its own amount with a `LevelCurrencyReward` in its template; `amount` serves the others.
//   {"type": "TolvarGames.Currency.WinCurrencyReward",
//    "fields": {"currencyData": "economy/Coin.json", "amount": 10, "delay": 0.3}}
#include <memory>

#include "economy/currency/CurrencyData.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "framework/events/GameStateEvents.h"

namespace TolvarGames::Currency {

class WinCurrencyReward final : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnGameWon(const Events::GameWonEvent& event);
    void OnApplicationPause(bool paused) override;

    // What every reward has handed out since the program started, and the part of it not paid yet.
    static double EarnedThisRun() { return earnedThisRun; }
    static double PendingThisRun() { return pendingThisRun; }

    // Where the award's flight starts: the middle of the player's body, `senderHeight` above its feet.
    engine::Vec3 SenderPosition(const engine::Transform& player) const;
    // What a win pays now: the amount of the level on the field, else `amount`.
    double AmountForLevel() const;

    static void DeclareFields(engine::FieldSet<WinCurrencyReward>& fields) {
        fields.Required("currencyData", &WinCurrencyReward::currencyData)
            .Optional("amount", &WinCurrencyReward::amount)
            .Optional("delay", &WinCurrencyReward::delay, engine::AtLeast(0.0f))
            .Optional("senderHeight", &WinCurrencyReward::senderHeight);
    }

    std::shared_ptr<CurrencyData> currencyData;
    double amount = 10;
    float delay = 0.3f;
    float senderHeight = 0.9f;

private:
    engine::Routine Award(double award);
    void PayPendingAtOnce();

    double pending = 0;
    static inline double earnedThisRun = 0;
    static inline double pendingThisRun = 0;
};

}  // namespace TolvarGames::Currency
