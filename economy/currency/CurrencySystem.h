#pragma once
// The catalogue of currencies, found by key.
#include <memory>
#include <string>
#include <vector>

#include "economy/currency/CurrencyData.h"
#include "framework/BaseSystem.h"

namespace TolvarGames::Currency {

class CurrencySystem final : public Core::BaseSystem<CurrencySystem> {
public:
    // The first currency whose key equals `key` exactly, or null.
    std::shared_ptr<CurrencyData> GetCurrency(const std::string& key) const;
    const std::vector<std::shared_ptr<CurrencyData>>& Currencies() const { return currencyScriptables; }

    static void DeclareFields(engine::FieldSet<CurrencySystem>& fields) {
        fields.Optional("currencyScriptables", &CurrencySystem::currencyScriptables);
    }

    std::vector<std::shared_ptr<CurrencyData>> currencyScriptables;
};

}  // namespace TolvarGames::Currency
