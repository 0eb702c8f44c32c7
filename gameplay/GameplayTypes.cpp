/*
 * Ties the gameplay component classes to the type names that content files write, and gives the
 * levels code a way to empty the gameplay pools. One call does both: it sets the despawn hook,
 * then registers the classes group by group, from the character and its body through physics
 * helpers, road, obstacles and pools to scenery. No component is created here, and the hook only
 * runs later, when a level unloads. The strings are the contract with content: the "type" in a
 * content file has to match the string here, whatever the C++ class is called.
 */
#include "gameplay/GameplayTypes.h"

#include "engine/content/TypeRegistration.h"
#include "flow/levels/GamePlayPoolLocator.h"
#include "framework/Tolvar.h"
#include "gameplay/body/BaseCharacterAnimationHandler.h"
#include "gameplay/body/BodyController.h"
#include "gameplay/body/BodyParts.h"
#include "gameplay/body/CharacterJointHelper.h"
#include "gameplay/body/Collectable.h"
#include "gameplay/body/DirectRotationFollower.h"
#include "gameplay/body/JointLimitTrigger.h"
#include "gameplay/body/LocalConstantForce.h"
#include "gameplay/body/PhysicallyTargetFollowing.h"
#include "gameplay/body/PlayerAnimationHandler.h"
#include "gameplay/body/PlayerController.h"
#include "gameplay/body/inflation/BlendShapeHandler.h"
#include "gameplay/body/inflation/ColliderHandler.h"
#include "gameplay/body/inflation/ConstantForceHandler.h"
#include "gameplay/body/inflation/PhysicalFollowerHandler.h"
#include "gameplay/body/inflation/RigScaleHandler.h"
#include "gameplay/body/inflation/RigidbodyHandler.h"
#include "gameplay/body/obstacles/HeadObstacleTrigger.h"
#include "gameplay/body/obstacles/LavaObstacle.h"
#include "gameplay/body/obstacles/PitWater.h"
#include "gameplay/body/obstacles/LevelEndGameWinTrigger.h"
#include "gameplay/body/obstacles/WallObstacle.h"
#include "gameplay/body/obstacles/WallObstacleEnterTrigger.h"
#include "gameplay/body/obstacles/WallObstacleHeadbuttTrigger.h"
#include "gameplay/body/pools/GamePlayPoolSystem.h"
#include "gameplay/body/pools/WinFXOnPlayerWin.h"
#include "gameplay/body/pools/WinFXPoolController.h"
#include "gameplay/road/DefaultPlayerRoadMovementController.h"
#include "gameplay/road/DefaultSplineProjectorHelper.h"
#include "gameplay/road/InputListener.h"
#include "gameplay/road/PlayerBarMovementController.h"
#include "gameplay/road/PlayerLevelEndMovementController.h"
#include "gameplay/road/PlayerStairMovementController.h"
#include "gameplay/road/PlayerRoadFollower.h"
#include "gameplay/road/RoadManager.h"
#include "gameplay/road/RoadPart.h"
#include "gameplay/road/RoadPartEnterTrigger.h"
#include "gameplay/road/RoadSurface.h"
#include "gameplay/road/RoadChain.h"
#include "gameplay/road/LevelLooks.h"
#include "gameplay/road/StandInBody.h"
#include "gameplay/scenery/PropRecipe.h"
#include "gameplay/scenery/WorldData.h"
#include "gameplay/scenery/WorldScenery.h"

namespace TolvarGames::GamePlay {

// Has to run before content that names these types is loaded. Renaming a class breaks the build
// here, but changing a string still compiles and shows up only when content with the old name is
// read.
void RegisterGameplayTypes() {
    // Unloading a level empties the gameplay pools (the level controllers sit below gameplay).
    Levels::GamePlayPoolLocator::SetDespawnAll([] {
        // The pool system is looked up on each call instead of being captured, so the hook can be
        // set before that system exists and never holds a stale pointer. When there is no system
        // the call does nothing.
        if (auto* pools = Core::Tolvar::GetSystem<Pools::GamePlayPoolSystem>()) pools->DespawnAll();
    });
    engine::RegisterType<Player::PlayerController>("TolvarGames.GamePlay.Player.PlayerController");
    // Takes the Animator from its own object in OnEnable, so content has to put both on the same
    // object; without an Animator its calls change nothing.
    engine::RegisterType<Player::BaseCharacterAnimationHandler>(
        "TolvarGames.GamePlay.Player.BaseCharacterAnimationHandler");
    engine::RegisterType<Player::PlayerAnimationHandler>("TolvarGames.GamePlay.Player.PlayerAnimationHandler");

    // Its five part references are required fields, each typed to one of the part classes
    // registered below, so a left arm cannot stand where the right arm belongs.
    engine::RegisterType<Player::Body::BodyController>("TolvarGames.GamePlay.Player.Body.BodyController");
    // BaseBodyPart gets no registration of its own: its constructor is protected, so content can
    // only name the concrete parts. The fields they have in common are declared once, in its
    // DeclareBodyPartFields.
    engine::RegisterType<Player::Body::Core>("TolvarGames.GamePlay.Player.Body.Core");
    engine::RegisterType<Player::Body::LeftArm>("TolvarGames.GamePlay.Player.Body.LeftArm");
    engine::RegisterType<Player::Body::RightArm>("TolvarGames.GamePlay.Player.Body.RightArm");
    engine::RegisterType<Player::Body::LeftLeg>("TolvarGames.GamePlay.Player.Body.LeftLeg");
    engine::RegisterType<Player::Body::RightLeg>("TolvarGames.GamePlay.Player.Body.RightLeg");
    // A body part gathers its inflation handlers from its own object and the subtree below it, not
    // through a named field. Where content places one of these therefore decides which part drives
    // it.
    engine::RegisterType<Player::Body::BlendShapeHandler>("TolvarGames.GamePlay.Player.Body.BlendShapeHandler");
    engine::RegisterType<Player::Body::ColliderHandler>("TolvarGames.GamePlay.Player.Body.ColliderHandler");
    engine::RegisterType<Player::Body::ConstantForceHandler>("TolvarGames.GamePlay.Player.Body.ConstantForceHandler");
    engine::RegisterType<Player::Body::PhysicalFollowerHandler>(
        "TolvarGames.GamePlay.Player.Body.PhysicalFollowerHandler");
    engine::RegisterType<Player::Body::RigScaleHandler>("TolvarGames.GamePlay.Player.Body.RigScaleHandler");
    engine::RegisterType<Player::Body::RigidbodyHandler>("TolvarGames.GamePlay.Player.Body.RigidbodyHandler");
    engine::RegisterType<Collectables::Collectable>("TolvarGames.GamePlay.Collectables.Collectable");

    // Body parts list these in their targetFollower field, one for each bone. BodyController
    // reaches the bones' rigid bodies through that list when it knocks the runner back, so a bone
    // missing from it is not pushed.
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
    // The one type here that registers through a function of its own instead of the RegisterType
    // template; it is handed its content name like the rest.
    Road::RoadChain::Register("TolvarGames.GamePlay.Road.RoadChain");
    engine::RegisterType<Road::LevelLooks>("TolvarGames.GamePlay.Road.LevelLooks");
    engine::RegisterType<Road::StandInBody>("TolvarGames.GamePlay.Road.StandInBody");
    engine::RegisterType<Road::PlayerBarMovementController>("TolvarGames.GamePlay.Road.PlayerBarMovementController");
    engine::RegisterType<Road::PlayerStairMovementController>(
        "TolvarGames.GamePlay.Road.PlayerStairMovementController");
    // BodyController searches the scene for this type when lava finds nothing left to burn: if one
    // is present and in control, the run is won instead of lost.
    engine::RegisterType<Road::PlayerLevelEndMovementController>(
        "TolvarGames.GamePlay.Road.PlayerLevelEndMovementController");

    engine::RegisterType<Obstacles::HeadObstacleTrigger>("TolvarGames.GamePlay.Obstacles.HeadObstacleTrigger");
    engine::RegisterType<Obstacles::LavaObstacle>("TolvarGames.GamePlay.Obstacles.LavaObstacle");
    engine::RegisterType<Obstacles::PitWater>("TolvarGames.GamePlay.Obstacles.PitWater");
    engine::RegisterType<Obstacles::LevelEndGameWinTrigger>("TolvarGames.GamePlay.Obstacles.LevelEndGameWinTrigger");
    engine::RegisterType<Obstacles::WallObstacle>("TolvarGames.GamePlay.Obstacles.WallObstacle");
    engine::RegisterType<Obstacles::WallObstacleEnterTrigger>("TolvarGames.GamePlay.Obstacles.WallObstacleEnterTrigger");
    engine::RegisterType<Obstacles::WallObstacleHeadbuttTrigger>(
        "TolvarGames.GamePlay.Obstacles.WallObstacleHeadbuttTrigger");

    // The same class the despawn hook above asks Core::Tolvar for.
    engine::RegisterType<Pools::GamePlayPoolSystem>("TolvarGames.GamePlay.Pools.GamePlayPoolSystem");
    engine::RegisterType<Pools::WinFXPoolController>("TolvarGames.GamePlay.Pools.WinFXPoolController");
    engine::RegisterType<Pools::WinFXOnPlayerWin>("TolvarGames.GamePlay.Pools.WinFXOnPlayerWin");

    engine::RegisterType<Scenery::PropRecipe>("TolvarGames.GamePlay.Scenery.PropRecipe");
    // The only name here that differs from its class: content writes Scenery.World, not
    // Scenery.WorldData. Making the two match would break content that uses the short name.
    engine::RegisterType<Scenery::WorldData>("TolvarGames.GamePlay.Scenery.World");
    engine::RegisterType<Scenery::WorldScenery>("TolvarGames.GamePlay.Scenery.WorldScenery");
}

}  // namespace TolvarGames::GamePlay
