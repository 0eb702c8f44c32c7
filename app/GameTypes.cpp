#include "app/GameTypes.h"

#include "audio/AudioTypes.h"
#include "cameras/CameraTypes.h"
#include "engine/content/EngineTypes.h"
#include "flow/FlowTypes.h"
#include "gameplay/GameplayTypes.h"
#include "ui/WindowTypes.h"

namespace puffrun {

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
    // The framework core, the game states and the level progression.
    TolvarGames::GameStates::RegisterFlowTypes();
    // The road and the character.
    TolvarGames::GamePlay::RegisterGameplayTypes();
    TolvarGames::Cameras::RegisterCameraTypes();
    TolvarGames::AudioSystems::RegisterAudioTypes();
    // Windows, screens and hand tutorials.
    TolvarGames::Windows::RegisterWindowTypes();
}

}  // namespace puffrun
