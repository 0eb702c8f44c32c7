/*
 * Shows one currency's amount on a panel and keeps the text in step with the saved amount. A
 * change arrives as an announcement from the currency, and the text either jumps to the new amount
 * or is counted there by a routine over several frames. A change with a starting point flies in as
 * icons first, and its landing makes the same announcement. The settled amount and the change
 * being counted are kept apart, so a count cut short can still be added whole. Enabling subscribes
 * to the currency and to two events, and disabling undoes both.
 */
#include "economy/currency/CurrencyPanelHandler.h"

#include <algorithm>
#include <cctype>

#include "audio/sound/SoundSystem.h"
#include "economy/currency/CurrencyParticleFlow.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "framework/events/EventManager.h"
#include "util/DoubleExtentions.h"

namespace TolvarGames::Currency {

namespace {

// Empty text counts as blank too. The unsigned char matters, since isspace is undefined for
// negative char values.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// The format with every "{0}" replaced by `text`.
std::string Substitute(const std::string& format, const std::string& text) {
    std::string result;
    // A single pass over the format, so inserted text is never searched again. Near the end
    // compare sees fewer than three characters, so a trailing "{0" is copied as it stands. "{0} /
    // 50" with "7" gives "7 / 50".
    for (size_t i = 0; i < format.size();) {
        if (format.compare(i, 3, "{0}") == 0) {
            result += text;
            i += 3;
        } else {
            result += format[i++];
        }
    }
    return result;
}

}  // namespace

void CurrencyPanelHandler::OnEnable() {
    // OnDisable returns on the same condition. The currency must stay the same while the panel is
    // enabled, because OnDisable unsubscribes from whichever one it finds.
    if (!currencyData) return;
    // Coins still flying were saved already; they are counted here when they land.
    const double owned = currencyData->Currency() - currencyData->InFlight();
    // With 150 saved and 50 of it in flight, the panel starts at 100 and the landing counts it up
    // to 150.
    OnCurrencyUpdate(owned);
    shownCurrency = owned;
    visibleUpdateToken = currencyData->AddVisibleCurrencyUpdate(
        [this](double change, bool isInstant) { OnVisibleCurrencyUpdate(change, isInstant); });
    if (currencyData->IconSprite() && currencyImage) currencyImage->sprite = currencyData->IconSprite();
    if (currencyData->WillTrackFlow())
        currencyData->SetCurrencyUpdateFlow(
            [this](double change, engine::Vec3 from, std::function<void()> done) {
                OnCurrencyUpdateFlow(change, from, std::move(done));
            },
            this);
    if (currencyData->Sound()) sound = currencyData->Sound();
    Events::EventManager::RegisterHandler(this, &CurrencyPanelHandler::OnCurrencySpent);
    Events::EventManager::RegisterHandler(this, &CurrencyPanelHandler::OnIsCurrencyEnoughEvent);
}

void CurrencyPanelHandler::OnDisable() {
    if (!currencyData) return;
    currencyData->RemoveVisibleCurrencyUpdate(visibleUpdateToken);
    // Only its own flights: the in-game screen's panel goes a few frames after the won screen's
    // panel has taken them over, and the award of the win flies into that one.
    if (currencyData->WillTrackFlow()) currencyData->ReleaseCurrencyUpdateFlow(this);
    // The cut-off change is added without repainting; the next OnEnable sets both text and amount
    // from the save data.
    if (currentRoutine.IsRunning()) {
        StopRoutine(currentRoutine);
        Settle();
    }
    Events::EventManager::UnregisterHandler(this, &CurrencyPanelHandler::OnCurrencySpent);
    Events::EventManager::UnregisterHandler(this, &CurrencyPanelHandler::OnIsCurrencyEnoughEvent);
}

std::string CurrencyPanelHandler::FormatCurrency(double currency) const {
    std::string text;
    if (currencyData->WillAbbrivate())
        text = Utilities::DoubleExtentions::AbbrivateNum(currency);
    else if (currencyData->WillFormat())
        text = Utilities::DoubleExtentions::FormatGrouped(currency);
    else  // "#": plain digits; its empty text for zero is shown as "0" below, as FormatWhole gives it
        text = Utilities::DoubleExtentions::FormatWhole(currency);
    if (IsBlank(text)) text.assign(1, '0');
    // Runs after the blank check, so a special format receives "0" rather than nothing.
    if (!IsBlank(currencyData->SpecialFormat())) text = Substitute(currencyData->SpecialFormat(), text);
    return text;
}

void CurrencyPanelHandler::OnCurrencyUpdate(double currency) {
    if (currencyText && currencyData) currencyText->text = FormatCurrency(currency);
}

// Adds the whole pending change, however far the count had got, because Count leaves shownCurrency
// at its starting value until it ends.
void CurrencyPanelHandler::Settle() {
    shownCurrency += animatingCurrency;
    animatingCurrency = 0;
    currentRoutine = {};
}

void CurrencyPanelHandler::OnVisibleCurrencyUpdate(double currency, bool isInstant) {
    const bool active = GetSceneObject()->ActiveInHierarchy();
    // A new change ends the running count first. If 100 is counting to 150 when +10 arrives, the
    // amount settles at 150 and the new count runs from 150 to 160.
    if (currentRoutine.IsRunning()) {
        StopRoutine(currentRoutine);
        Settle();
    }
    if (sound)
        if (auto* sounds = Core::Tolvar::GetSystem<AudioSystems::Sounds::SoundSystem>())
            sounds->PlayUI(sound.get(), {}, AudioSystems::SoundType::None);
    // Set before the routine starts, since Count and Settle both add this field to the settled
    // amount.
    animatingCurrency = currency;
    if (active && !isInstant) {
        currentRoutine = StartRoutine(Count(currency));
    } else {
        OnCurrencyUpdate(shownCurrency + currency);
        shownCurrency += animatingCurrency;
        animatingCurrency = 0;
    }
}

engine::Routine CurrencyPanelHandler::Count(double change) {
    const double from = shownCurrency, to = shownCurrency + change;
    float timer = 0;
    auto& time = engine::Engine::Current().GetTime();
    while (true) {
        timer += time.DeltaTime();
        // Halfway through a count from 100 to 150 this shows 125. The clamp keeps a long frame
        // from overshooting the target.
        OnCurrencyUpdate(from + (to - from) * std::clamp(timer / kCountSeconds, 0.0f, 1.0f));
        if (timer >= kCountSeconds) break;
        co_await engine::NextFrame{};
    }
    shownCurrency += animatingCurrency;
    OnCurrencyUpdate(shownCurrency);
    animatingCurrency = 0;
}

void CurrencyPanelHandler::OnCurrencyUpdateFlow(double currency, engine::Vec3 from, std::function<void()> onComplete) {
    CurrencyParticleFlow flow(0.7f, 1.2f, 0.05f, 10, currency);
    engine::Ref<CurrencyPanelHandler> self = this;
    // The completion holds the currency itself, so a landing can still be announced after the
    // panel is destroyed, when self reads as empty.
    std::shared_ptr<CurrencyData> data = currencyData;
    // Every icon ticks as it lands: the last one's tick is the sound of the count it starts.
    flow.onIconLanded = [self](int landed, int count) {
        if (self && landed < count) self->PlayLandingTick();
    };
    flow.MoveFromTo(data->IconSprite(), from,
                    currencyImage ? currencyImage->GetComponent<engine::RectTransform>() : nullptr, GetTransform(),
                    [self, data, onComplete = std::move(onComplete)](std::optional<double> amount) {
                        // Runs before the announcement: for a change made through SetCurrency this
                        // takes it out of the in-flight amount, so a panel enabled by a handler
                        // does not subtract it again.
                        if (onComplete) onComplete();
                        // The panel may be gone by the landing; the change is still counted by the others.
                        if (self)
                            self->OnReach(amount);
                        else if (amount)
                            data->OnVisibleCurrencyUpdate(*amount, false);
                    });
}

void CurrencyPanelHandler::PlayLandingTick() {
    auto* sounds = Core::Tolvar::GetSystem<AudioSystems::Sounds::SoundSystem>();
    if (!sounds) return;
    // The panel's own landing sound, else the catalogue's coin-landing sound (none: silence).
    if (landingSound)
        sounds->PlayUI(landingSound.get(), {}, AudioSystems::SoundType::None);
    else
        sounds->PlayUI(nullptr, "", AudioSystems::SoundType::CoinLanded);
}

// Announces through the currency instead of painting here, so every subscribed panel counts the
// landing, this one included while it is enabled. An empty amount announces nothing.
void CurrencyPanelHandler::OnReach(std::optional<double> amount) {
    if (amount && currencyData) currencyData->OnVisibleCurrencyUpdate(*amount, false);
}

void CurrencyPanelHandler::OnIsCurrencyEnoughEvent(const Events::IsCurrencyEnoughEvent& event) {
    if (!currencyData) return;
    // Compares the saved amount, which includes coins still flying, not the number on screen. An
    // exact match is enough, and nothing is deducted here.
    if (currencyData->Currency() >= event.Price()) {
        if (event.HaveEnoughCallback()) event.HaveEnoughCallback()();
    } else if (event.NotHaveEnoughCallback()) {
        event.NotHaveEnoughCallback()();
    }
}

void CurrencyPanelHandler::OnCurrencySpent(const Events::CurrencySpentEvent& event) {
    // The text follows through the panel's own subscription, and false makes it count rather than
    // jump. Spending 30 with 20 saved stores 0 and announces -20, the change that really took
    // place.
    if (currencyData) currencyData->SetCurrency(currencyData->Currency() - event.Amount(), false);
}

}  // namespace TolvarGames::Currency
