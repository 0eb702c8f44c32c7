/*
 * Turns the won and failed game events into interface sounds. The handlers are registered only
 * between OnEnable and OnDisable, and both pass their sound to one helper.
 */
#include "audio/sound/GameEndSounds.h"

#include "audio/sound/SoundSystem.h"
#include "framework/Tolvar.h"
#include "framework/events/EventManager.h"

namespace TolvarGames::AudioSystems::Sounds {

void GameEndSounds::OnEnable() {
    Events::EventManager::RegisterHandler<&GameEndSounds::OnGameWon>(this);
    Events::EventManager::RegisterHandler<&GameEndSounds::OnGameFailed>(this);
}

void GameEndSounds::OnDisable() {
    Events::EventManager::UnregisterHandler<&GameEndSounds::OnGameWon>(this);
    Events::EventManager::UnregisterHandler<&GameEndSounds::OnGameFailed>(this);
}

void GameEndSounds::OnGameWon(const Events::GameWonEvent&) {
    Play(wonSound);
}

void GameEndSounds::OnGameFailed(const Events::GameFailedEvent&) {
    Play(failedSound);
}

void GameEndSounds::Play(const std::shared_ptr<Sound>& sound) {
    if (!sound) return;
    // The sound is given directly, so the blank name and None are never used for a lookup.
    if (auto* soundSystem = Core::Tolvar::FindSystem<SoundSystem>()) soundSystem->PlayUI(sound.get(), "", SoundType::None);
}

}  // namespace TolvarGames::AudioSystems::Sounds
