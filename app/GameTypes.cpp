#include "app/GameTypes.h"

#include "assets/AssetTypes.h"
#include "audio/AudioTypes.h"
#include "cameras/CameraTypes.h"
#include "economy/EconomyTypes.h"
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
    // Currencies and the score.
    TolvarGames::Economy::RegisterEconomyTypes();
    TolvarGames::AssetManagement::RegisterAssetTypes();
    // Windows, screens and hand tutorials.
    TolvarGames::Windows::RegisterWindowTypes();
}

}  // namespace puffrun
