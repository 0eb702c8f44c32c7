#pragma once
// The sounds of the player's body: a pop for every item taken (the higher the fuller the
// part it went to), a chime when a part fills up (where the "Max!" badge shows), a soft tick for every
// bar rung and stair step, a bonk for a head obstacle's hit, a sizzle for every lava burn, and a thud
// when the run ends in a fall (on the bars, the stairs, or a ragdoll after a hit or lava).
//   {"type": "TolvarGames.AudioSystems.Sounds.PlayerSounds",
//    "fields": {"sounds": "PlayerSounds/Sounds", "itemSounds": "PlayerSounds/ItemSounds", "emptyPitch": 0.85,
//    "fullPitch": 1.5}}
// The pop plays through `itemSounds`, a sound component on an object of its own: its pitch is set
// for each item, and a source's pitch applies to everything it plays. The rest play through `sounds`.
// Sits in the permanent scene and follows the player of the level in play (found by its controller,
// as the badges find it); every level brings its own.
#include <vector>

#include "audio/sound/SoundComponent.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/events/BodyEvents.h"
#include "gameplay/body/BaseBodyPart.h"
#include "gameplay/body/BodyController.h"
#include "gameplay/body/PlayerController.h"

namespace TolvarGames::AudioSystems::Sounds {

class PlayerSounds final : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void OnItemCollected(const Events::ItemCollectedEvent& event);
    void OnLimbStep(const Events::LimbStepEvent& event);
    void OnHeadHit(const Events::HeadHitEvent& event);
    void OnLavaBurn(const Events::LavaBurnEvent& event);

    // The pop's pitch for a part this full (0 empty .. 1 full), straight from emptyPitch to fullPitch.
    float ItemPitch(float fullness) const;
    // How full the part is (0..1); for `All` the mean of the five.
    float Fullness(GamePlay::Player::Body::BodyPart part) const;

    static void DeclareFields(engine::FieldSet<PlayerSounds>& fields) {
        fields.Optional("sounds", &PlayerSounds::sounds)
            .Optional("itemSounds", &PlayerSounds::itemSounds)
            .Optional("emptyPitch", &PlayerSounds::emptyPitch, engine::Above(0))
            .Optional("fullPitch", &PlayerSounds::fullPitch, engine::Above(0));
    }

    engine::Ref<SoundComponent> sounds;
    engine::Ref<SoundComponent> itemSounds;
    float emptyPitch = 0.85f;
    float fullPitch = 1.5f;

private:
    struct Watched {
        engine::Ref<GamePlay::Player::Body::BaseBodyPart> part;
        bool full = false;
    };
    void Play(SoundType type) const;
    // Finds the level's player when there is none (a new level) and starts watching its parts.
    void Follow();

    engine::Ref<GamePlay::Player::Body::BodyController> body;
    engine::Ref<GamePlay::Player::PlayerController> player;
    std::vector<Watched> parts;
    GamePlay::Player::PlayerEnding ending = GamePlay::Player::PlayerEnding::Running;
};

}  // namespace TolvarGames::AudioSystems::Sounds
