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
    for (Subscription& subscription : visibleUpdates)
        if (subscription.token == token) subscription.token = 0;  // a running announcement skips it
    if (announcing == 0) std::erase_if(visibleUpdates, [](const Subscription& s) { return s.token == 0; });
}

void CurrencyData::OnVisibleCurrencyUpdate(double change, bool isAnimated) {
    // Handlers may remove themselves or others (a panel disabled by the change) or add new ones
    // meanwhile: removed ones are skipped and leave afterwards, added ones hear the next change.
    ++announcing;
    const size_t count = visibleUpdates.size();
    for (size_t i = 0; i < count; ++i) {
        if (visibleUpdates[i].token == 0) continue;
        const VisibleUpdate handler = visibleUpdates[i].handler;  // the list may grow during the call
        handler(change, isAnimated);
    }
    if (--announcing == 0) std::erase_if(visibleUpdates, [](const Subscription& s) { return s.token == 0; });
}

}  // namespace TolvarGames::Currency
