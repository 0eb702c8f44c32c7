/*
 * Turns bus events into analytics calls, interstitial pacing and, in the editor, answers to
 * rewarded-video requests. Loading a level copies its numbers and name from the level system, and
 * the play, win and fail handlers read only that copy, so a load has to come before them. Pacing
 * rests on one time stamp, which start-up, an accepted request and the two advertising hooks set.
 */
#include "flow/publishing/FrameworkSystem.h"

#include "engine/analytics/Analytics.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "flow/levels/BaseLevel.h"
#include "framework/events/EventManager.h"
#include "framework/Tolvar.h"

namespace TolvarGames::Publishing {

using Events::EventManager;

namespace {
engine::Analytics& Analytics() {
    return engine::Engine::Current().Service<engine::Analytics>();
}
}  // namespace

double FrameworkSystem::GameTime() {
    return engine::Engine::Current().GetTime().GameTime();
}

void FrameworkSystem::Initialize() {
    BaseSystem::Initialize();
    // Starting from the present time holds the first interstitial back for a full
    // interstitialFrequency after initialisation.
    lastTimeInterstitialShown = GameTime();
    EventManager::RegisterHandler<&FrameworkSystem::OnLevelLoaded>(this);
    EventManager::RegisterHandler<&FrameworkSystem::OnGameWon>(this);
    EventManager::RegisterHandler<&FrameworkSystem::OnGameFailed>(this);
    EventManager::RegisterHandler<&FrameworkSystem::OnGamePlay>(this);
    EventManager::RegisterHandler<&FrameworkSystem::OnShowInterstitial>(this);
    EventManager::RegisterHandler<&FrameworkSystem::OnShowRewardedVideo>(this);
    EventManager::RegisterHandler<&FrameworkSystem::OnRewardedVideoReady>(this);
}

void FrameworkSystem::DeInitialize() {
    BaseSystem::DeInitialize();
    EventManager::UnregisterHandler<&FrameworkSystem::OnLevelLoaded>(this);
    EventManager::UnregisterHandler<&FrameworkSystem::OnGameWon>(this);
    EventManager::UnregisterHandler<&FrameworkSystem::OnGameFailed>(this);
    EventManager::UnregisterHandler<&FrameworkSystem::OnGamePlay>(this);
    EventManager::UnregisterHandler<&FrameworkSystem::OnShowInterstitial>(this);
    EventManager::UnregisterHandler<&FrameworkSystem::OnShowRewardedVideo>(this);
    EventManager::UnregisterHandler<&FrameworkSystem::OnRewardedVideoReady>(this);
}

Levels::LevelSystem* FrameworkSystem::levelSystem() {
    // Looked up on first use and again whenever the reference is empty; the result can be null,
    // which OnLevelLoaded checks.
    if (!_levelSystem) _levelSystem = Core::Tolvar::GetSystem<Levels::LevelSystem>();
    return _levelSystem.Get();
}

RemoteConfigurationSystem* FrameworkSystem::remoteConfigurationSystem() {
    if (_remoteConfigurationSystem) return _remoteConfigurationSystem.Get();
    return Core::Tolvar::GetSystem<RemoteConfigurationSystem>();
}

void FrameworkSystem::OnLevelLoaded(const Events::LevelLoadedEvent& event) {
    // Without a level system the numbers keep their previous values, which are 0 before the first
    // load.
    if (Levels::LevelSystem* levels = levelSystem()) {
        currentLevelIndex = levels->CurrentLevelNumber();
        highestLevelNumber = levels->HighestLevelNumber();
    }
    const auto* level = dynamic_cast<const Levels::BaseLevel*>(event.LevelData());
    // A level that is absent or not a BaseLevel makes the cast null, and the name is then emptied.
    levelName = level ? level->Name() : std::string();
}

void FrameworkSystem::OnGamePlay(const Events::GamePlayingEvent&) {
    Analytics().LevelStarted(highestLevelNumber);
}

void FrameworkSystem::OnGameWon(const Events::GameWonEvent&) {
    Analytics().LevelCompleted(highestLevelNumber);
}

void FrameworkSystem::OnGameFailed(const Events::GameFailedEvent&) {
    Analytics().LevelFailed(highestLevelNumber);
}

void FrameworkSystem::OnShowInterstitial(const Events::ShowInterstitialAdEvent&) {
    const double now = GameTime();
    // Both limits are inclusive. With the defaults 30 and 2 and the last stamp at 100, a request
    // at 120 is ignored and one at 130 moves the stamp to 130, provided the level number is at
    // least 2.
    if (now - lastTimeInterstitialShown >= interstitialFrequency && highestLevelNumber >= interstitialStartLevel)
        lastTimeInterstitialShown = now;
}

void FrameworkSystem::OnShowRewardedVideo(const Events::ShowRewardedVideoEvent& event) {
    if (engine::Application::Get().IsEditor() && event.OnEditorCallback()) event.OnEditorCallback()();
}

void FrameworkSystem::OnRewardedVideoReady(const Events::IsRewardedAdReadyEvent& event) {
    if (engine::Application::Get().IsEditor() && event.OnRewardedVideoReadyCallback())
        event.OnRewardedVideoReadyCallback()(editorAdIsReady);
}

void FrameworkSystem::OnInsterstitialShown(const std::string&) {
    lastTimeInterstitialShown = GameTime();
}

void FrameworkSystem::InitiliazeMonetization() {
    lastTimeInterstitialShown = GameTime();
}

}  // namespace TolvarGames::Publishing
