#include "economy/currency/WinCurrencyReward.h"

#include "economy/AmountLimits.h"
#include "economy/currency/LevelCurrencyReward.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "framework/Tolvar.h"
#include "framework/save/SaveSystem.h"
#include "framework/events/EventManager.h"

namespace TolvarGames::Currency {

void WinCurrencyReward::OnEnable() {
    Events::EventManager::RegisterHandler<&WinCurrencyReward::OnGameWon>(this);
}

void WinCurrencyReward::OnDisable() {
    Events::EventManager::UnregisterHandler<&WinCurrencyReward::OnGameWon>(this);
    StopAllRoutines();
    PayPendingAtOnce();
}

void WinCurrencyReward::OnGameWon(const Events::GameWonEvent&) {
    if (!currencyData) return;
    // A huge authored amount pays the most a currency holds rather than making the sums infinite.
    const double award = Economy::AmountLimits::Saturate(AmountForLevel());
    earnedThisRun = Economy::AmountLimits::Add(earnedThisRun, award);
    pendingThisRun += award;
    pending += award;
    StartRoutine(Award(award));
}

double WinCurrencyReward::AmountForLevel() const {
    // The level is still on the field when its win is announced.
    const auto* level = engine::Engine::Current().FindFirstObjectOfType<LevelCurrencyReward>(true);
    return level ? level->amount : amount;
}

engine::Routine WinCurrencyReward::Award(double award) {
    // The player's spot is read at the win; the won screen's panel is up by the time the award flies.
    engine::Vec3 from{0, 0, 0};
    if (engine::SceneObject* player = engine::Engine::Current().FindWithTag("Player"))
        from = SenderPosition(*player->GetTransform());
    if (delay > 0) co_await engine::WaitSeconds{delay};
    if (pending < award) co_return;  // paid at once meanwhile
    pending -= award;
    pendingThisRun -= award;
    currencyData->AddCurrency(award, from, {});
}

void WinCurrencyReward::PayPendingAtOnce() {
    if (pending <= 0 || !currencyData) return;
    const double award = pending;
    pending = 0;
    pendingThisRun -= award;
    currencyData->AddCurrency(award, true);
}

void WinCurrencyReward::OnApplicationPause(bool paused) {
    if (!paused || pending <= 0) return;
    PayPendingAtOnce();
    // The save system may have written before this answer; the award must not be lost with the app.
    if (auto* save = Core::Tolvar::FindSystem<Save::SaveSystem>()) save->Write();
}

engine::Vec3 WinCurrencyReward::SenderPosition(const engine::Transform& player) const {
    return player.Position() + player.Up() * senderHeight;
}

}  // namespace TolvarGames::Currency
