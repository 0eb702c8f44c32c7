#pragma once
// The publisher's hooks: level started, completed and failed go to analytics under the level number
// copied when the level was loaded (so a won level is reported under the number it was started
// with, although the progression advances on the same win); interstitial requests are paced; in the
// editor, rewarded-video requests are answered. No advertising provider is called.
#include <string>
#include <vector>

#include "flow/levels/LevelSystem.h"
#include "flow/publishing/RemoteConfigurationSystem.h"
#include "framework/BaseSystem.h"
#include "framework/events/AdEvents.h"
#include "framework/events/GameStateEvents.h"
#include "framework/events/LevelEvents.h"

namespace TolvarGames::Publishing {

class FrameworkSystem final : public Core::BaseSystem<FrameworkSystem> {
public:
    void Initialize() override;
    void DeInitialize() override;

    void OnLevelLoaded(const Events::LevelLoadedEvent& event);
    void OnGamePlay(const Events::GamePlayingEvent& event);
    void OnGameWon(const Events::GameWonEvent& event);
    void OnGameFailed(const Events::GameFailedEvent& event);
    void OnShowInterstitial(const Events::ShowInterstitialAdEvent& event);
    void OnShowRewardedVideo(const Events::ShowRewardedVideoEvent& event);
    void OnRewardedVideoReady(const Events::IsRewardedAdReadyEvent& event);

    // Hooks for an advertising provider: an interstitial was shown, monetisation started.
    void OnInsterstitialShown(const std::string& adUnit);
    void InitiliazeMonetization();
    void OnAdsInitialized(const std::string&) {}
    void SetRemoteConfigs() {}

    int CurrentLevelIndex() const { return currentLevelIndex; }
    int HighestLevelNumber() const { return highestLevelNumber; }
    const std::string& LevelName() const { return levelName; }
    double LastTimeInterstitialShown() const { return lastTimeInterstitialShown; }

    Levels::LevelSystem* levelSystem();
    RemoteConfigurationSystem* remoteConfigurationSystem();

    static void DeclareFields(engine::FieldSet<FrameworkSystem>& fields) {
        fields.Optional("editorAdIsReady", &FrameworkSystem::editorAdIsReady)
            .Optional("interstitialFrequency", &FrameworkSystem::interstitialFrequency)
            .Optional("interstitialStartLevel", &FrameworkSystem::interstitialStartLevel);
    }

    bool editorAdIsReady = true;
    // Least game time between two interstitials, and the first reported level that may show one.
    int interstitialFrequency = 30;
    int interstitialStartLevel = 2;

    const std::vector<std::string>& BannerAdUnits() const { return _bannerAdUnits; }
    const std::vector<std::string>& InterstitialAdUnits() const { return _interstitialAdUnits; }
    const std::vector<std::string>& RewardedVideoAdUnits() const { return _rewardedVideoAdUnits; }
    const std::vector<std::string>& RewardedRichMediaAdUnits() const { return _rewardedRichMediaAdUnits; }

    // Where a rewarded video's outcome would be delivered; nothing in the game calls them.
    std::function<void()> rewardedCompletedCallback;
    std::function<void()> rewardedSkippedCallback;
    std::function<void()> rewardedFailedCompletedCallback;

private:
    static double GameTime();

    engine::Ref<Levels::LevelSystem> _levelSystem;
    engine::Ref<RemoteConfigurationSystem> _remoteConfigurationSystem;
    int currentLevelIndex = 0;
    int highestLevelNumber = 0;
    std::string levelName;
    const std::vector<std::string> _bannerAdUnits{"5d8e3f1a9b2c4e6f8a0b1c2d3e4f5a6b"};
    const std::vector<std::string> _interstitialAdUnits{"a3c5e7f9b1d3f5a7c9e1b3d5f7a9c1e3"};
    const std::vector<std::string> _rewardedVideoAdUnits{"e2f4a6c8b0d2e4f6a8c0b2d4e6f8a0c2"};
    const std::vector<std::string> _rewardedRichMediaAdUnits{"7b9d1f3a5c7e9b1d3f5a7c9e1b3d5f7a"};
    double lastTimeInterstitialShown = 0;
};

}  // namespace TolvarGames::Publishing
