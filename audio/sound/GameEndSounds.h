#pragma once
// Plays the win's fanfare and the failure's sting as interface sounds as the game enters the won or
// the failed state.
//   {"type": "TolvarGames.AudioSystems.Sounds.GameEndSounds",
//    "fields": {"wonSound": "audio/sounds/LevelWon.json", "failedSound": "audio/sounds/LevelFailed.json"}}
#include <memory>

#include "audio/sound/Sound.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "framework/events/GameStateEvents.h"

namespace TolvarGames::AudioSystems::Sounds {

class GameEndSounds final : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    void OnGameWon(const Events::GameWonEvent& event);
    void OnGameFailed(const Events::GameFailedEvent& event);

    static void DeclareFields(engine::FieldSet<GameEndSounds>& fields) {
        fields.Optional("wonSound", &GameEndSounds::wonSound).Optional("failedSound", &GameEndSounds::failedSound);
    }

    std::shared_ptr<Sound> wonSound;
    std::shared_ptr<Sound> failedSound;

private:
    static void Play(const std::shared_ptr<Sound>& sound);
};

}  // namespace TolvarGames::AudioSystems::Sounds
