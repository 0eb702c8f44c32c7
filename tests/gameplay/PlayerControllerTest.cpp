// The player's liveness as the road side sees it.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "gameplay/body/PlayerController.h"
#include "tests/support/EngineFixture.h"

namespace {

// Checks that a player controller reports alive once its object is active, and not before.
class PlayerControllerTest : public testsupport::EngineTest {};

TEST_F(PlayerControllerTest, APlayerIsAliveFromItsEnablingOn) {
    auto* object = engine::SceneObject::Create("Player");
    // Switched off before AddComponent, so the component is not enabled as it is added.
    object->SetActive(false);
    auto* player = object->AddComponent<TolvarGames::GamePlay::Player::PlayerController>();
    EXPECT_FALSE(player->IsAlive());
    object->SetActive(true);
    EXPECT_TRUE(player->IsAlive());
}

}  // namespace
