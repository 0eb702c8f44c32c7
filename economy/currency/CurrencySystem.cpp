/*
 * Scans the catalogue in list order for a matching key and passes over null entries.
 */
#include "economy/currency/CurrencySystem.h"

namespace TolvarGames::Currency {

std::shared_ptr<CurrencyData> CurrencySystem::GetCurrency(const std::string& key) const {
    for (const auto& currency : currencyScriptables)
        if (currency && currency->Key() == key) return currency;
    return nullptr;
}

}  // namespace TolvarGames::Currency
