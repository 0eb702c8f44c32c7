// The first road part: input waits for the ready player, the first input takes the player and
// starts the run, and while it is in control every drag counts twice.
#include "engine/core/Engine.h"
#include "tests/gameplay/road/RoadFixture.h"

namespace roadtest {
namespace {

using TolvarGames::Events::InputEvent;
using TolvarGames::Events::PlayerReadyEvent;

class FirstRoadPartTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        player = MakePlayer();
        first = MakeRoadPart("First", Vec3(0), 20, true);
    }
    TestPlayer player;
    TestRoadPart first;
};

TEST_F(FirstRoadPartTest, InputBeforeThePlayerIsReadyIsIgnoredEntirely) {
    Drag(100);
    PhysicsStep(2);
    EXPECT_EQ(events.firstInputs, 0);
    EXPECT_FALSE(first.controller->DoControl());
    EXPECT_EQ(player.follower->CurrentRoadMovementController(), nullptr);
    EXPECT_EQ(player.base->Position(), Vec3(0));
}

TEST_F(FirstRoadPartTest, TheFirstInputHandsThePlayerOverAndCountsOnceThenEveryDragCountsTwice) {
    EventManager::Send(PlayerReadyEvent::Create());
    Drag(100);
    EXPECT_TRUE(first.controller->DoControl());
    EXPECT_EQ(events.firstInputs, 1);
    PhysicsStep();
    EXPECT_NEAR(Sideways(player, first), 0.7f, 1e-4f);

    player.physical->SetPosition(player.base->Position());
    Drag(100);
    PhysicsStep();
    EXPECT_NEAR(Sideways(player, first), 2.0f, 1e-4f);  // 0.7 + 1.4, held at the limit of 2
    Drag(-100);
    player.physical->SetPosition(player.base->Position());
    PhysicsStep();
    EXPECT_NEAR(Sideways(player, first), 0.6f, 1e-4f);
    EXPECT_EQ(events.firstInputs, 1);
}

TEST_F(FirstRoadPartTest, AfterTheReleaseOneRegistrationRemainsUntilTheComponentIsDisabled) {
    TestRoadPart next = MakeRoadPart("Next", Vec3(0, 0, 20));
    EventManager::Send(PlayerReadyEvent::Create());
    Drag(0);
    EXPECT_EQ(EventManager::HandlerCount<InputEvent>(), 2u);
    player.follower->TakeRoadFollowerControl(*next.controller);
    // One left on the first part (it adds to input nobody consumes), one on the next part.
    EXPECT_EQ(EventManager::HandlerCount<InputEvent>(), 2u);
    first.controller->SetEnabled(false);
    EXPECT_EQ(EventManager::HandlerCount<InputEvent>(), 1u);
    Drag(100);
    PhysicsStep();
    EXPECT_NEAR(Sideways(player, next), 0.7f, 1e-4f);
}

TEST_F(FirstRoadPartTest, AFirstPartDestroyedWhileInControlHearsNothingMore) {
    EventManager::Send(PlayerReadyEvent::Create());
    Drag(0);
    engine::DestroyImmediate(first.root);
    EXPECT_EQ(EventManager::HandlerCount<InputEvent>(), 0u);
    EXPECT_EQ(EventManager::HandlerCount<PlayerReadyEvent>(), 0u);
    Drag(100);  // would reach a destroyed controller
    EventManager::Send(PlayerReadyEvent::Create());
}

TEST_F(RoadTest, TheFirstInputWithoutAPlayerStillStartsTheRunOnce) {
    TestRoadPart first = MakeRoadPart("First", Vec3(0), 20, true);
    EventManager::Send(TolvarGames::Events::PlayerReadyEvent::Create());
    Drag(10);
    Drag(10);
    EXPECT_EQ(events.firstInputs, 1);
    EXPECT_FALSE(first.controller->DoControl());
}

}  // namespace
}  // namespace roadtest
