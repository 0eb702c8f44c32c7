#include "economy/currency/CurrencyData.h"

#include <algorithm>
#include <cmath>

#include "economy/AmountLimits.h"
#include "engine/core/Log.h"
#include "framework/BaseSystem.h"
#include "framework/Tolvar.h"
#include "framework/save/SaveSystem.h"
#include "util/DoubleExtentions.h"

namespace TolvarGames::Currency {

namespace {

const char* NonFiniteName(double value) {
    return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
}

}  // namespace

double CurrencyData::Currency() const {
    auto* save = Core::Tolvar::GetSystem<Save::SaveSystem>();
    if (!save) return 0.0;
    const double saved = save->Get<double>(saveKey(), 0.0);
    if (!std::isfinite(saved)) {
        // Replaced at once, so the warning is told once and the next write saves 0.
        engine::Log::Warning("Currency '" + key + "': the saved amount under '" + saveKey() + "' is " +
                             NonFiniteName(saved) + "; it reads as 0.");
        save->Set<double>(saveKey(), 0.0);
        return 0.0;
    }
    return Economy::AmountLimits::Saturate(saved);
}

void CurrencyData::Currency(double value) {
    auto* save = Core::Tolvar::GetSystem<Save::SaveSystem>();
    if (!save) return;
    const double old = Currency();
    const double stored = Economy::AmountLimits::Saturate(value, old);
    if (!std::isfinite(value))
        engine::Log::Warning("Currency '" + key + "': the requested amount " + NonFiniteName(value) +
                             (std::isnan(value) ? " is not a number; the amount stays as it was."
                                                : " is not finite; the amount becomes " +
                                                      Utilities::DoubleExtentions::FormatGrouped(stored) + "."));
    save->Set<double>(saveKey(), stored);
}

double CurrencyData::SetCurrency(double amount, bool isAnimated) {
    const double old = Currency();
    Currency(amount);
    const double now = Currency();
    if (HasVisibleCurrencyUpdate()) OnVisibleCurrencyUpdate(now - old, isAnimated);
    return now;
}

namespace {

// One flying change: counted in flight until its completion runs, or until the last copy of the
// completion goes unrun (a flight that never lands must not keep the panels short for good).
class FlightTicket {
public:
    FlightTicket(std::shared_ptr<double> inFlight, double change) : inFlight(std::move(inFlight)), change(change) {
        *this->inFlight += change;
    }
    ~FlightTicket() { Land(); }
    FlightTicket(const FlightTicket&) = delete;
    FlightTicket& operator=(const FlightTicket&) = delete;
    void Land() {
        if (landed) return;
        landed = true;
        *inFlight -= change;
        if (std::abs(*inFlight) < 1e-9) *inFlight = 0;  // no drift from sums of fractions
    }

private:
    std::shared_ptr<double> inFlight;
    double change;
    bool landed = false;
};

}  // namespace

double CurrencyData::SetCurrency(double amount, engine::Vec3 senderPos, std::function<void()> onComplete) {
    const double old = Currency();
    Currency(amount);
    const double now = Currency();
    // With no flow handler the change is saved but nothing flies, so onComplete never runs.
    if (currencyUpdateFlow) {
        auto flow = currencyUpdateFlow;  // the handler may clear the slot while it runs
        auto ticket = std::make_shared<FlightTicket>(inFlight, now - old);
        flow(now - old, senderPos, [ticket, onComplete = std::move(onComplete)] {
            ticket->Land();
            if (onComplete) onComplete();
        });
    }
    return now;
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
