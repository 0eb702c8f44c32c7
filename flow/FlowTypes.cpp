#include "flow/FlowTypes.h"

#include "engine/content/TypeRegistration.h"
#include "flow/levels/AllLevels.h"
#include "flow/levels/BonusLevelData.h"
#include "flow/levels/LevelData.h"
#include "flow/levels/LevelSystem.h"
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
    engine::RegisterType<Levels::BaseLevel>("TolvarGames.Levels.BaseLevel");
    engine::RegisterType<Levels::LevelData>("TolvarGames.Levels.LevelData");
    engine::RegisterType<Levels::BonusLevelData>("TolvarGames.Levels.BonusLevelData");
    engine::RegisterType<Levels::AllLevels>("TolvarGames.Levels.AllLevels");
    engine::RegisterType<Levels::LevelSystem>("TolvarGames.Levels.LevelSystem");
}

}  // namespace TolvarGames::GameStates
