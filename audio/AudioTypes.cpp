/*
 * Registers the audio classes under their full names, together with the camera and engine audio
 * types they are used with. The sound system's own name serves as the mark that the list has been
 * registered, so repeated calls stop early.
 */
#include "audio/AudioTypes.h"

#include "audio/AudioableData.h"
#include "audio/music/Music.h"
#include "audio/music/MusicSystem.h"
#include "audio/music/PlayMusicOnStart.h"
#include "audio/sound/GameEndSounds.h"
#include "audio/sound/PlayerSounds.h"
#include "audio/sound/Sound.h"
#include "audio/sound/SoundComponent.h"
#include "audio/sound/SoundSystem.h"
#include "audio/sound/UiSoundComponent.h"
#include "audio/vibration/VibrationSystem.h"
#include "cameras/CameraTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/content/TypeRegistration.h"

namespace TolvarGames::AudioSystems {

void RegisterAudioTypes() {
    engine::RegisterType<Vibration::VibrationSystem>("TolvarGames.AudioSystems.Vibration.VibrationSystem");
    // The vibration system is registered above this check, so that happens on every call, even
    // when the rest is already there.
    if (engine::TypeRegistry::Find("TolvarGames.AudioSystems.Sounds.SoundSystem")) return;
    // The persistent sources sit under the main camera that the camera system finds.
    Cameras::RegisterCameraTypes();
    engine::RegisterAudioTypes();
    engine::RegisterType<AudioableData>("TolvarGames.AudioSystems.AudioableData");
    engine::RegisterType<Sounds::Sound>("TolvarGames.AudioSystems.Sounds.Sound");
    // This name must stay identical to the one looked up at the top; if they differ, the early
    // return never triggers and each call repeats the whole list.
    engine::RegisterType<Sounds::SoundSystem>("TolvarGames.AudioSystems.Sounds.SoundSystem");
    engine::RegisterType<Sounds::SoundComponent>("TolvarGames.AudioSystems.Sounds.SoundComponent");
    engine::RegisterType<Sounds::UiSoundComponent>("TolvarGames.AudioSystems.Sounds.UiSoundComponent");
    engine::RegisterType<Sounds::PlayerSounds>("TolvarGames.AudioSystems.Sounds.PlayerSounds");
    engine::RegisterType<Sounds::GameEndSounds>("TolvarGames.AudioSystems.Sounds.GameEndSounds");
    engine::RegisterType<Musics::Music>("TolvarGames.AudioSystems.Musics.Music");
    engine::RegisterType<Musics::MusicSystem>("TolvarGames.AudioSystems.Musics.MusicSystem");
    engine::RegisterType<Musics::PlayMusicOnStart>("TolvarGames.AudioSystems.Musics.PlayMusicOnStart");
}

}  // namespace TolvarGames::AudioSystems
