#pragma once
// The framework fixture with the economy's types, and the coin currency the tests pay in.
#include <memory>

#include "economy/EconomyTypes.h"
#include "economy/currency/CurrencyData.h"
#include "tests/framework/FrameworkFixture.h"

namespace testsupport {

class EconomyTest : public FrameworkTest {
protected:
    void RegisterTypes() override {
        FrameworkTest::RegisterTypes();
        TolvarGames::Economy::RegisterEconomyTypes();
    }

    // A currency keyed "Coin", as the game's is, with nothing else set.
    static std::shared_ptr<TolvarGames::Currency::CurrencyData> Coin() {
        auto coin = std::make_shared<TolvarGames::Currency::CurrencyData>();
        coin->key = "Coin";
        return coin;
    }
};

}  // namespace testsupport
