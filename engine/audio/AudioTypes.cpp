/*
 * Enters the audio components and the mixer group into the type registry under their content
 * names.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistration.h"

namespace engine {

void RegisterAudioTypes() {
    // The first name stands for all three, so they must be registered together.
    if (TypeRegistry::Find("Engine.AudioSource")) return;
    RegisterType<AudioSource>("Engine.AudioSource");
    RegisterType<AudioListener>("Engine.AudioListener");
    RegisterType<AudioMixerGroup>("Engine.AudioMixerGroup");
}

}  // namespace engine
