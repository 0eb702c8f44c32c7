#pragma once
// A currency (coins, gems): its key, icon and display rules. The amount lives in the save data under
// "Tolvar.Currency." + key, so whoever holds the asset can read and change it; changes are announced
// to the currency panels through two callback slots (a plain change, and a change that flies from a
// screen point into the panel).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Fields.h"
#include "audio/sound/Sound.h"
#include "engine/core/Types.h"
#include "engine/ui/Sprite.h"

namespace TolvarGames::Currency {

class CurrencyData : public engine::DataAsset {
public:
    using VisibleUpdate = std::function<void(double change, bool isAnimated)>;
    // A flying change starts from a point of the main camera's world (where the player stands).
    using UpdateFlow = std::function<void(double change, engine::Vec3 senderPos, std::function<void()> onComplete)>;

    const std::string& Key() const { return key; }
    const std::shared_ptr<engine::Sprite>& IconSprite() const { return icon; }
    // Played by the panels on every visible change; none for a silent currency.
    const std::shared_ptr<AudioSystems::Sounds::Sound>& Sound() const { return sound; }
    bool WillAbbrivate() const { return willAbbrivate; }
    bool WillFormat() const { return willFormat; }
    const std::string& SpecialFormat() const { return specialFormat; }
    bool WillTrackFlow() const { return willTrackFlow; }
    double CurrencyPerPoint() const { return currenyPerPoint; }
    // Authored as a whole number; read as unsigned (a negative entry reads as 0).
    uint32_t MaxAmount() const { return maxAmount > 0 ? static_cast<uint32_t>(maxAmount) : 0u; }

    // Built once per key, as the amount is read and written every time a panel counts.
    const std::string& saveKey() const {
        if (saveKeyOf != key || saveKeyText.empty()) {
            saveKeyText = "Tolvar.Currency." + key;
            saveKeyOf = key;
        }
        return saveKeyText;
    }
    // The saved amount, 0 when nothing is saved (or no save system can be had). A saved value that
    // is not a number or infinite (an edited or damaged save) reads as 0, told by one warning, and
    // 0 replaces it in the save data.
    double Currency() const;
    // Saves `value` within [0, AmountLimits::kMax]: below 0 stores 0, above (infinity included)
    // the maximum. A NaN request leaves the amount as it is. A request that is not finite is told
    // by a warning.
    void Currency(double value);

    // Each returns the amount saved after the change. The change handed on is the one the saved
    // amount actually took (new minus old), so a panel counting it always shows the saved amount.
    double SetCurrency(double amount, bool isAnimated);
    double SetCurrency(double amount, engine::Vec3 senderPos, std::function<void()> onComplete);
    double SetCurrency(double amount, engine::Vec2 senderPos, std::function<void()> onComplete) {
        return SetCurrency(amount, engine::Vec3(senderPos, 0), std::move(onComplete));
    }
    double AddCurrency(double amount, bool isAnimated) { return SetCurrency(Currency() + amount, isAnimated); }
    double AddCurrency(double amount, engine::Vec3 senderPos, std::function<void()> onComplete) {
        return SetCurrency(Currency() + amount, senderPos, std::move(onComplete));
    }
    double AddCurrency(double amount, engine::Vec2 senderPos, std::function<void()> onComplete) {
        return SetCurrency(Currency() + amount, senderPos, std::move(onComplete));
    }

    // The part of the saved amount still flying to the panels: saved at once, shown when it lands.
    // A panel enabled meanwhile shows the saved amount without it, and counts it on the landing.
    // The flight's completion (or its end unlanded, when the handler drops it) takes it off.
    double InFlight() const { return *inFlight; }

    // The multicast plain-change slot: a panel adds its handler when enabled and removes it by the
    // returned token when disabled.
    int AddVisibleCurrencyUpdate(VisibleUpdate handler);
    void RemoveVisibleCurrencyUpdate(int token);
    bool HasVisibleCurrencyUpdate() const {
        for (const Subscription& subscription : visibleUpdates)
            if (subscription.token != 0) return true;
        return false;
    }
    // The single flying-change slot, held by whoever set it last (a panel); an empty function clears it.
    void SetCurrencyUpdateFlow(UpdateFlow handler, const void* owner = nullptr) {
        currencyUpdateFlow = std::move(handler);
        currencyUpdateFlowOwner = currencyUpdateFlow ? owner : nullptr;
    }
    // Empties the slot only when `owner` holds it: a screen's panel going away while the next
    // screen's panel has taken the flights over leaves them with that one.
    void ReleaseCurrencyUpdateFlow(const void* owner) {
        if (currencyUpdateFlowOwner == owner) SetCurrencyUpdateFlow({});
    }
    bool HasCurrencyUpdateFlow() const { return static_cast<bool>(currencyUpdateFlow); }
    // Announces a plain change to every handler (the flow calls it when a flight lands).
    void OnVisibleCurrencyUpdate(double change, bool isAnimated);

    static void DeclareFields(engine::FieldSet<CurrencyData>& fields) {
        fields.Required("key", &CurrencyData::key)
            .Optional("icon", &CurrencyData::icon)
            .Optional("sound", &CurrencyData::sound)
            .Optional("willAbbrivate", &CurrencyData::willAbbrivate)
            .Optional("willFormat", &CurrencyData::willFormat)
            .Optional("specialFormat", &CurrencyData::specialFormat)
            .Optional("willTrackFlow", &CurrencyData::willTrackFlow)
            .Optional("currenyPerPoint", &CurrencyData::currenyPerPoint)
            .Optional("maxAmount", &CurrencyData::maxAmount);
    }

    std::string key;
    std::shared_ptr<engine::Sprite> icon;
    std::shared_ptr<AudioSystems::Sounds::Sound> sound;
    bool willAbbrivate = true;
    bool willFormat = true;
    std::string specialFormat;
    bool willTrackFlow = true;
    double currenyPerPoint = 10;
    int maxAmount = 50;

private:
    struct Subscription {
        int token;
        VisibleUpdate handler;
    };
    std::vector<Subscription> visibleUpdates;
    int nextToken = 1;
    int announcing = 0;  // announcements under way
    UpdateFlow currencyUpdateFlow;
    const void* currencyUpdateFlowOwner = nullptr;
    // Shared with the completions of the flights, which may outlive the asset.
    std::shared_ptr<double> inFlight = std::make_shared<double>(0.0);
    mutable std::string saveKeyOf, saveKeyText;
};

}  // namespace TolvarGames::Currency
