#pragma once
// What winning this level pays, placed anywhere in a level template; `WinCurrencyReward` takes it
// for the level on the field at the win, and its own amount when the level has none.
//   {"name": "Reward", "components": [{"type": "TolvarGames.Currency.LevelCurrencyReward", "fields": {"amount": 25}}]}
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace TolvarGames::Currency {

class LevelCurrencyReward final : public engine::Component {
public:
    static void DeclareFields(engine::FieldSet<LevelCurrencyReward>& fields) {
        fields.Required("amount", &LevelCurrencyReward::amount, engine::AtLeast(0.0));
    }

    double amount = 10;
};

}  // namespace TolvarGames::Currency
