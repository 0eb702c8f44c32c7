#include "gameplay/GameplayTypes.h"

#include "engine/content/TypeRegistration.h"
#include "gameplay/body/CharacterJointHelper.h"
#include "gameplay/body/DirectRotationFollower.h"
#include "gameplay/body/JointLimitTrigger.h"
#include "gameplay/body/LocalConstantForce.h"
#include "gameplay/body/PhysicallyTargetFollowing.h"
#include "gameplay/body/PlayerController.h"
#include "gameplay/road/DefaultPlayerRoadMovementController.h"
#include "gameplay/road/DefaultSplineProjectorHelper.h"
#include "gameplay/road/InputListener.h"
#include "gameplay/road/PlayerRoadFollower.h"
#include "gameplay/road/RoadManager.h"
#include "gameplay/road/RoadPart.h"
#include "gameplay/road/RoadPartEnterTrigger.h"
#include "gameplay/road/RoadSurface.h"
#include "gameplay/road/StandInBody.h"

namespace TolvarGames::GamePlay {

void RegisterGameplayTypes() {
    engine::RegisterType<Player::PlayerController>("TolvarGames.GamePlay.Player.PlayerController");
    engine::RegisterType<Player::Physics::PhysicallyTargetFollowing>(
        "TolvarGames.GamePlay.Player.Physics.PhysicallyTargetFollowing");
    engine::RegisterType<Player::Physics::LocalConstantForce>(
        "TolvarGames.GamePlay.Player.Physics.LocalConstantForce");
    engine::RegisterType<Player::Physics::DirectRotationFollower>(
        "TolvarGames.GamePlay.Player.Physics.DirectRotationFollower");
    engine::RegisterType<Player::Physics::CharacterJointHelper>(
        "TolvarGames.GamePlay.Player.Physics.CharacterJointHelper");
    engine::RegisterType<Player::Physics::JointLimitTrigger>(
        "TolvarGames.GamePlay.Player.Physics.JointLimitTrigger");

    engine::RegisterType<Road::PlayerRoadFollower>("TolvarGames.GamePlay.Road.PlayerRoadFollower");
    engine::RegisterType<Road::DefaultPlayerRoadMovementController>(
        "TolvarGames.GamePlay.Road.DefaultPlayerRoadMovementController");
    engine::RegisterType<Road::RoadPartEnterTrigger>("TolvarGames.GamePlay.Road.RoadPartEnterTrigger");
    engine::RegisterType<Road::RoadManager>("TolvarGames.GamePlay.Road.RoadManager");
    engine::RegisterType<Road::RoadPart>("TolvarGames.GamePlay.Road.RoadPart");
    engine::RegisterType<Road::DefaultSplineProjectorHelper>(
        "TolvarGames.GamePlay.Road.DefaultSplineProjectorHelper");
    engine::RegisterType<Road::InputListener>("TolvarGames.GamePlay.Road.InputListener");
    engine::RegisterType<Road::RoadSurface>("TolvarGames.GamePlay.Road.RoadSurface");
    engine::RegisterType<Road::StandInBody>("TolvarGames.GamePlay.Road.StandInBody");
}

}  // namespace TolvarGames::GamePlay
