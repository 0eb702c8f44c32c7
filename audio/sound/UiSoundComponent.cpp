/*
 * Turns a click on the UI element into one interface sound, or into a logged warning when no sound
 * was assigned.
 */
#include "audio/sound/UiSoundComponent.h"

#include "audio/sound/SoundSystem.h"
#include "engine/core/Log.h"
#include "framework/Tolvar.h"

namespace TolvarGames::AudioSystems::Sounds {

void UiSoundComponent::OnPointerClick(engine::PointerEventData&) {
    if (!sound) {
        engine::Log::Warning("Sound has not been assigned to the " + Name());
        return;
    }
    // The name and kind are placeholders: PlayUI looks them up only for null sound data.
    if (auto* soundSystem = Core::Tolvar::GetSystem<SoundSystem>()) soundSystem->PlayUI(sound.get(), "", SoundType::None);
}

}  // namespace TolvarGames::AudioSystems::Sounds
