#include "economy/currency/CurrencyData.h"

#include <algorithm>
#include <cmath>

#include "framework/BaseSystem.h"
#include "framework/Tolvar.h"

namespace TolvarGames::Currency {

double CurrencyData::Currency() const {
    auto* save = Core::Tolvar::GetSystem<Save::SaveSystem>();
    return save ? save->Get<double>(saveKey(), 0.0) : 0.0;
}

void CurrencyData::Currency(double value) {
    auto* save = Core::Tolvar::GetSystem<Save::SaveSystem>();
    if (!save) return;
    save->Set<double>(saveKey(), std::isnan(value) ? 0.0 : std::max(value, 0.0));
}

double CurrencyData::SetCurrency(double amount, bool isAnimated) {
    const double old = Currency();
    Currency(amount);
    if (HasVisibleCurrencyUpdate()) OnVisibleCurrencyUpdate(amount - old, isAnimated);
    return Currency();
}

double CurrencyData::SetCurrency(double amount, engine::Vec2 senderPos, std::function<void()> onComplete) {
    const double old = Currency();
    Currency(amount);
    // With no flow handler the change is saved but nothing flies, so onComplete never runs.
    if (currencyUpdateFlow) {
        auto flow = currencyUpdateFlow;  // the handler may clear the slot while it runs
        flow(amount - old, senderPos, std::move(onComplete));
    }
    return Currency();
}

int CurrencyData::AddVisibleCurrencyUpdate(VisibleUpdate handler) {
    const int token = nextToken++;
    visibleUpdates.push_back({token, std::move(handler)});
    return token;
}

void CurrencyData::RemoveVisibleCurrencyUpdate(int token) {
    std::erase_if(visibleUpdates, [token](const Subscription& s) { return s.token == token; });
}

void CurrencyData::OnVisibleCurrencyUpdate(double change, bool isAnimated) {
    // A copy, so that a handler may remove itself (a panel disabled by the change) safely.
    const auto handlers = visibleUpdates;
    for (const auto& subscription : handlers) subscription.handler(change, isAnimated);
}

}  // namespace TolvarGames::Currency
