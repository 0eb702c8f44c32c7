#pragma once
// The on-screen counter of one currency: an icon and a number kept in step with the saved amount.
// A change counts over one second (or shows at once), a flying change sends a burst of icons into
// the icon first, and the panel answers the currency events for its currency.
#include <functional>
#include <memory>
#include <optional>

#include "economy/currency/CurrencyData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/events/CurrencyEvents.h"

namespace TolvarGames::Currency {

class CurrencyPanelHandler : public engine::Component {
public:
    static constexpr float kCountSeconds = 1.0f;

    void OnEnable() override;
    void OnDisable() override;

    // Writes `currency` into the text by the currency's display rules.
    void OnCurrencyUpdate(double currency);
    // Shows a change (not a total): counted, or at once when `isInstant` or the panel is inactive.
    void OnVisibleCurrencyUpdate(double currency, bool isInstant);
    // Sends the flight for a change from a point of the main camera's world. Each icon's landing
    // ticks: all but the last play `landingSound` (or, when none is set, the sound catalogue's
    // coin-landing sound); the last one's tick is the sound of the count its landing starts.
    void OnCurrencyUpdateFlow(double currency, engine::Vec3 from, std::function<void()> onComplete);
    // A flight landed: every panel of the currency counts the change.
    void OnReach(std::optional<double> amount);
    void OnIsCurrencyEnoughEvent(const Events::IsCurrencyEnoughEvent& event);
    void OnCurrencySpent(const Events::CurrencySpentEvent& event);

    double ShownCurrency() const { return shownCurrency; }
    double AnimatingCurrency() const { return animatingCurrency; }
    bool IsCounting() const { return currentRoutine.IsRunning(); }
    // The text the formatting rules give for `currency`.
    std::string FormatCurrency(double currency) const;

    static void DeclareFields(engine::FieldSet<CurrencyPanelHandler>& fields) {
        fields.Required("currencyData", &CurrencyPanelHandler::currencyData)
            .Required("currencyText", &CurrencyPanelHandler::currencyText)
            .Required("currencyImage", &CurrencyPanelHandler::currencyImage)
            .Optional("sound", &CurrencyPanelHandler::sound)
            .Optional("landingSound", &CurrencyPanelHandler::landingSound);
    }

    std::shared_ptr<CurrencyData> currencyData;
    engine::Ref<engine::Text> currencyText;
    engine::Ref<engine::Image> currencyImage;
    // Played on every visible change; the currency's own sound replaces it when it has one.
    std::shared_ptr<AudioSystems::Sounds::Sound> sound;
    // Played as a flying icon lands; `sound` serves when none is set.
    std::shared_ptr<AudioSystems::Sounds::Sound> landingSound;

private:
    void PlayLandingTick();
    engine::Routine Count(double change);
    void Settle();

    engine::RoutineHandle currentRoutine;
    double shownCurrency = 0;
    double animatingCurrency = 0;
    int visibleUpdateToken = 0;
};

}  // namespace TolvarGames::Currency
