#pragma once
// Plays its sound through the SoundSystem's interface source whenever its UI element is tapped.
#include <memory>

#include "audio/sound/Sound.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace TolvarGames::AudioSystems::Sounds {

class UiSoundComponent : public engine::Component, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData& data) override;

    static void DeclareFields(engine::FieldSet<UiSoundComponent>& fields) {
        fields.Optional("sound", &UiSoundComponent::sound);
    }

    std::shared_ptr<Sound> sound;
};

}  // namespace TolvarGames::AudioSystems::Sounds
