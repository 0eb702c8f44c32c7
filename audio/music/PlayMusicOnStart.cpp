/*
 * Hands the authored name and kind to the music system once, and does nothing when there is no
 * such system.
 */
#include "audio/music/PlayMusicOnStart.h"

#include "audio/music/MusicSystem.h"
#include "framework/Tolvar.h"

namespace TolvarGames::AudioSystems::Musics {

void PlayMusicOnStart::OnFirstFrame() {
    if (auto* music = Core::Tolvar::GetSystem<MusicSystem>()) music->Play(musicName, musicType);
}

}  // namespace TolvarGames::AudioSystems::Musics
