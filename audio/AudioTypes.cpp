#include "audio/AudioTypes.h"

#include "audio/vibration/VibrationSystem.h"
#include "engine/content/TypeRegistration.h"

namespace TolvarGames::AudioSystems {

void RegisterAudioTypes() {
    engine::RegisterType<Vibration::VibrationSystem>("TolvarGames.AudioSystems.Vibration.VibrationSystem");
}

}  // namespace TolvarGames::AudioSystems
