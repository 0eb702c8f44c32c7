/*
 * Ties full type names to the classes of the game flow: states, level data, level controllers and
 * the level, scene and publishing systems. It runs the framework's registration first and then
 * makes one call per class. The names matter at run time: a level stores its controller as text,
 * and LevelControllerType looks that text up in the registry, so renaming an entry breaks the link
 * for levels that still use the old name.
 */
#include "flow/FlowTypes.h"

#include "engine/content/TypeRegistration.h"
#include "flow/levels/AllLevels.h"
#include "flow/levels/BonusLevelController.h"
#include "flow/levels/BonusLevelData.h"
#include "flow/levels/DefaultLevelController.h"
#include "flow/levels/LevelData.h"
#include "flow/levels/LevelDataSpawnController.h"
#include "flow/levels/LevelSystem.h"
#include "flow/publishing/FrameworkSystem.h"
#include "flow/publishing/RemoteConfigurationSystem.h"
#include "flow/scenes/SceneSystem.h"
#include "flow/states/GameStateSystem.h"
#include "framework/FrameworkTypes.h"

namespace TolvarGames::GameStates {

void RegisterFlowTypes() {
    Core::RegisterFrameworkTypes();
    engine::RegisterType<BaseGameState>("TolvarGames.GameStates.BaseGameState");
    engine::RegisterType<GameInitialState>("TolvarGames.GameStates.GameInitialState");
    engine::RegisterType<GameReadyState>("TolvarGames.GameStates.GameReadyState");
    engine::RegisterType<GamePlayingState>("TolvarGames.GameStates.GamePlayingState");
    engine::RegisterType<GamePausedState>("TolvarGames.GameStates.GamePausedState");
    engine::RegisterType<GameWonState>("TolvarGames.GameStates.GameWonState");
    engine::RegisterType<GameFailedState>("TolvarGames.GameStates.GameFailedState");
    engine::RegisterType<GameStateSystem>("TolvarGames.GameStates.GameStateSystem");
    // Level data can be registered ahead of the controllers it names, because the name is resolved
    // only when LevelControllerType is called.
    engine::RegisterType<Levels::BaseLevel>("TolvarGames.Levels.BaseLevel");
    engine::RegisterType<Levels::LevelData>("TolvarGames.Levels.LevelData");
    engine::RegisterType<Levels::BonusLevelData>("TolvarGames.Levels.BonusLevelData");
    engine::RegisterType<Levels::AllLevels>("TolvarGames.Levels.AllLevels");
    engine::RegisterType<Levels::LevelSystem>("TolvarGames.Levels.LevelSystem");
    // BaseLevel's levelControllerType defaults to this exact string, so levels that leave the
    // field out depend on it. LevelSystem compares the class registered here with each
    // controller's own class.
    engine::RegisterType<Levels::DefaultLevelController>("TolvarGames.Levels.DefaultLevelController");
    engine::RegisterType<Levels::BonusLevelController>("TolvarGames.Levels.BonusLevelController");
    engine::RegisterType<Levels::LevelDataSpawnController>("TolvarGames.Levels.LevelDataSpawnController");
    engine::RegisterType<Scenes::SceneSystem>("TolvarGames.Scenes.SceneSystem");
    engine::RegisterType<Publishing::FrameworkSystem>("TolvarGames.Publishing.FrameworkSystem");
    engine::RegisterType<Publishing::RemoteConfigurationSystem>("TolvarGames.Publishing.RemoteConfigurationSystem");
}

}  // namespace TolvarGames::GameStates
