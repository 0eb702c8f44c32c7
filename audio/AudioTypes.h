#pragma once
namespace TolvarGames::AudioSystems {
// Registers the audio and haptics types for content. Idempotent.
void RegisterAudioTypes();
}  // namespace TolvarGames::AudioSystems
