#pragma once
namespace engine {
// Registers Engine.AudioSource, Engine.AudioListener and Engine.AudioMixerGroup. Idempotent.
void RegisterAudioTypes();
}  // namespace engine
