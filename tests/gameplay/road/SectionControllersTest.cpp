// The bar, stair and level-end controllers: their steering numbers, what taking and releasing
// control do on the player's side, the stair failure's last 0.75 s on the stairs, and the level end's
// lava timer and win.
#include <cmath>
#include <functional>
#include <ostream>

#include "engine/haptics/HapticPattern.h"
#include "gameplay/body/PlayerEnding.h"
#include "gameplay/road/PlayerBarMovementController.h"
#include "gameplay/road/PlayerLevelEndMovementController.h"
#include "gameplay/road/PlayerStairMovementController.h"
#include "tests/gameplay/road/SectionFixture.h"

namespace sectiontest {
namespace {

using engine::HapticPattern;
using TolvarGames::Events::EventManager;
using TolvarGames::Events::ExitRoadEvent;
using TolvarGames::GamePlay::Player::PlayerEnding;
using TolvarGames::GamePlay::Road::PlayerBarMovementController;
using TolvarGames::GamePlay::Road::PlayerLevelEndMovementController;
using TolvarGames::GamePlay::Road::PlayerSectionMovementController;
using TolvarGames::GamePlay::Road::PlayerStairMovementController;

// One section of each kind, behind one interface for the tables.
struct Kind {
    const char* name;
    float perHundredPixels;  // sideways offset a 100-pixel drag adds
    float speed;             // follow speed at zero lag with the rig's settings below
    friend void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }
};

class SectionControllersTest : public SectionTest {
protected:
    PlayerSectionMovementController* Make(const std::string& kind, Vec3 start = Vec3(0, 0, -0.5f)) {
        if (kind == "bars") return MakeSection<PlayerBarMovementController>("Bars", start).controller;
        if (kind == "stairs") return MakeSection<PlayerStairMovementController>("Stairs", start).controller;
        return MakeSection<PlayerLevelEndMovementController>("LevelEnd", start).controller;
    }
    float Sideways(PlayerSectionMovementController& controller) const {
        return controller.splineFollower()->GetTransform()->InverseTransformPoint(Base()->Position()).x;
    }
};

class SectionNumbersTest : public SectionControllersTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(SectionNumbersTest, DragsSpeedAndForwardDecayFollowTheSectionsOwnNumbers) {
    // Distinct speeds show which setting each section reads: bars their own, stairs theirs, the
    // level end 1.5 times the stairs'.
    follower->barDefaultMaxForwardSpeed = 4;
    follower->stairDefaultMaxForwardSpeed = 5;
    // The base stands 0.5 ahead of the section's start: the forward offset to decay.
    PlayerSectionMovementController* controller = Make(GetParam().name, Base()->Position() - Vec3(0, 0, 0.5f));
    follower->TakeRoadFollowerControl(*controller);
    ASSERT_TRUE(controller->DoControl());
    EXPECT_NEAR(controller->Steering().currentZOffset, 0.5f, 1e-4f);

    // Within the lower damping threshold the drag counts in full; the 6 % pull is about nothing.
    const float before = Sideways(*controller);
    Drag(100);
    PhysicsStep();
    EXPECT_NEAR(Sideways(*controller) - before, GetParam().perHundredPixels, 2e-3f);
    EXPECT_NEAR(controller->splineFollower()->FollowSpeed(), GetParam().speed, 1e-4f);
    EXPECT_NEAR(controller->Steering().currentZOffset, 0.5f * 0.98f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Sections, SectionNumbersTest,
                         ::testing::Values(Kind{"bars", 0.55f, 4}, Kind{"stairs", 0.55f, 5},
                                           Kind{"levelEnd", 0.45f, 7.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SectionControllersTest, TheLevelEndRunsAtNineWithTheDefaultSettings) {
    PlayerSectionMovementController* controller = Make("levelEnd");
    follower->TakeRoadFollowerControl(*controller);
    PhysicsStep();
    EXPECT_FLOAT_EQ(controller->splineFollower()->FollowSpeed(), 9);
}

TEST_F(SectionControllersTest, BarsAndStairsSwitchThePlayerInAndOutOfTheirMovement) {
    struct Case {
        const char* kind;
        const char* parameter;
        std::function<bool()> routineRuns;
    };
    const Case cases[] = {
        {"bars", "BarMove", [this] { return body->barMovementCor.IsRunning(); }},
        {"stairs", "StairMove", [this] { return body->stairMovementCor.IsRunning(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        PlayerSectionMovementController* controller = Make(c.kind);
        PlayerSectionMovementController* other = Make(c.kind);
        follower->TakeRoadFollowerControl(*controller);
        EXPECT_TRUE(animator->GetBool(c.parameter));
        EXPECT_TRUE(c.routineRuns());

        // The event reaches both; only the one in control lets go.
        EventManager::Send(ExitRoadEvent::Create());
        EXPECT_FALSE(controller->DoControl());
        EXPECT_FALSE(animator->GetBool(c.parameter));
        EXPECT_FALSE(c.routineRuns());

        // Not in control, a release does nothing on the player's side.
        animator->SetBool(c.parameter, true);
        EventManager::Send(ExitRoadEvent::Create());
        other->ReleaseControl();
        EXPECT_TRUE(animator->GetBool(c.parameter));
        animator->SetBool(c.parameter, false);
    }
}

TEST_F(SectionControllersTest, APlayerThatNoLongerFollowsIsNotMovedButStillEntersTheBars) {
    auto bars = MakeSection<PlayerBarMovementController>("Bars");
    follower->follow = false;
    bars.controller->TakeControl(*follower);
    EXPECT_FALSE(bars.controller->DoControl());
    EXPECT_TRUE(bars.controller->IsInputEnable());
    EXPECT_TRUE(animator->GetBool("BarMove"));

    // A dead player is refused before any of that.
    auto more = MakeSection<PlayerBarMovementController>("MoreBars");
    animator->SetBool("BarMove", false);
    player->isAlive = false;
    follower->follow = true;
    more.controller->TakeControl(*follower);
    EXPECT_FALSE(more.controller->DoControl());
    EXPECT_FALSE(more.controller->IsInputEnable());
    EXPECT_FALSE(animator->GetBool("BarMove"));
}

// The legs gave out: the stairs keep placing the base character for 0.75 s, but no further up.
TEST_F(SectionControllersTest, AfterAStairFailureTheStairsHoldTheBaseFor075Seconds) {
    auto stairs = MakeSection<PlayerStairMovementController>("Stairs", Vec3(0, 0, -0.5f), 40);
    follower->TakeRoadFollowerControl(*stairs.controller);
    // Both legs are at 0: the first check, 38 physics steps in, gives them out and fails the stairs.
    PhysicsStep(39);
    ASSERT_EQ(player->Ending(), PlayerEnding::Stairs);
    ASSERT_FALSE(player->IsAlive());

    const float z = Base()->Position().z;
    PhysicsStep(36);  // 0.72 s
    EXPECT_TRUE(stairs.controller->DoControl()) << "still placed on the stairs";
    EXPECT_EQ(stairs.controller->splineFollower()->FollowSpeed(), 0.0f);
    EXPECT_LE(Base()->Position().z, z) << "no further up the stairs";
    EXPECT_TRUE(animator->GetBool("StairMove"));
    PhysicsStep(2);
    EXPECT_FALSE(stairs.controller->DoControl());
    EXPECT_FALSE(animator->GetBool("StairMove"));
    const engine::Ref<SceneObject> root(stairs.root);
    PhysicsStep(6 * 50);
    EXPECT_TRUE(root) << "not destroyed: the player no longer follows";
}

TEST_F(SectionControllersTest, AHandOverDuringTheStairFailureIsRefusedByTheNextPart) {
    auto stairs = MakeSection<PlayerStairMovementController>("Stairs");
    auto next = MakeSection<PlayerBarMovementController>("Next", Vec3(0, 0, 20));
    follower->TakeRoadFollowerControl(*stairs.controller);
    PhysicsStep(39);
    ASSERT_FALSE(player->IsAlive());

    follower->TakeRoadFollowerControl(*next.controller);
    EXPECT_FALSE(stairs.controller->DoControl());
    EXPECT_FALSE(animator->GetBool("StairMove")) << "the stairs let go of the player";
    EXPECT_FALSE(next.controller->DoControl());
    EXPECT_FALSE(animator->GetBool("BarMove"));
    PhysicsStep(40);  // the ExitRoadEvent comes and finds nobody in control
    EXPECT_FALSE(next.controller->DoControl());
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

class LevelEndTest : public SectionTest {
protected:
    void SetUp() override {
        SectionTest::SetUp();
        levelEnd = MakeSection<PlayerLevelEndMovementController>("LevelEnd", Vec3(0, 0, -0.5f), 60);
        SetRates(100, 100, 100, 100, 100);
    }
    float CoreRate() const { return body->core->GetInflationRate(); }

    Section<PlayerLevelEndMovementController> levelEnd;
};

TEST_F(LevelEndTest, LavaHitsWhenThePhysicsTimeInControlFirstExceedsTheInterval) {
    follower->TakeRoadFollowerControl(*levelEnd.controller);
    PhysicsStep(27);  // 0.54 s
    EXPECT_FLOAT_EQ(CoreRate(), 100);
    PhysicsStep();  // 0.56 s
    EXPECT_FLOAT_EQ(CoreRate(), 93);
    EXPECT_FLOAT_EQ(levelEnd.controller->timeInLava, 0) << "reset to 0, not reduced by the interval";
    PhysicsStep(27);
    EXPECT_FLOAT_EQ(CoreRate(), 93);
    PhysicsStep();
    EXPECT_FLOAT_EQ(CoreRate(), 86);

    // Exactly the interval is not enough: the time must pass it.
    const float step = engine->GetTime().PhysicsStepSeconds();
    levelEnd.controller->timeInLava = 0.25f;
    levelEnd.controller->timeInterval = 0.25f + step;
    PhysicsStep();
    EXPECT_FLOAT_EQ(CoreRate(), 86);
    PhysicsStep();
    EXPECT_FLOAT_EQ(CoreRate(), 79);
}

TEST_F(LevelEndTest, TheTimerRunsOnlyInControlAndCarriesOverToTheNextControl) {
    PhysicsStep(40);
    EXPECT_FLOAT_EQ(levelEnd.controller->timeInLava, 0);
    follower->TakeRoadFollowerControl(*levelEnd.controller);
    PhysicsStep(20);
    levelEnd.controller->ReleaseControl();
    follower->follow = true;
    PhysicsStep(20);
    levelEnd.controller->TakeControl(*follower);
    PhysicsStep(7);
    EXPECT_FLOAT_EQ(CoreRate(), 100);
    PhysicsStep();  // 28 steps in control in all
    EXPECT_FLOAT_EQ(CoreRate(), 93);
}

TEST_F(LevelEndTest, NothingLeftToBurnOnTheLevelEndWinsWithTheSuccessPattern) {
    follower->TakeRoadFollowerControl(*levelEnd.controller);
    SetRates(3, 3, 2, 0, 1);
    body->HitAllBody();
    EXPECT_EQ(player->Ending(), PlayerEnding::Won);
    EXPECT_EQ(HapticCount(HapticPattern::Success), 1);
    EXPECT_EQ(HapticCount(HapticPattern::HeavyImpact), 0);
    EXPECT_FALSE(levelEnd.controller->DoControl());
    EXPECT_EQ(states->GamesWon(), 1);
    EXPECT_EQ(states->GamesFailed(), 0);
}

TEST_F(LevelEndTest, TheSameHitWithTheLevelEndNotInControlFails) {
    SetRates(3, 3, 2, 0, 1);
    body->HitAllBody();
    EXPECT_EQ(player->Ending(), PlayerEnding::Lava);
    EXPECT_EQ(HapticCount(HapticPattern::HeavyImpact), 1);
    EXPECT_EQ(HapticCount(HapticPattern::Success), 0);
    EXPECT_EQ(states->GamesFailed(), 1);
    EXPECT_EQ(states->GamesWon(), 0);
}

TEST_F(LevelEndTest, AfterTheWinNoLavaHitFollowsAndTheRoadPartStays) {
    const engine::Ref<SceneObject> root(levelEnd.root);
    follower->TakeRoadFollowerControl(*levelEnd.controller);
    PhysicsStep(10);
    levelEnd.controller->OnGameWon();
    EXPECT_EQ(player->Ending(), PlayerEnding::Won);
    EXPECT_EQ(states->GamesWon(), 1);
    EXPECT_FALSE(levelEnd.controller->DoControl());
    PhysicsStep(6 * 50);  // past any hit and past the 5 s a release while following would leave
    EXPECT_FLOAT_EQ(CoreRate(), 100);
    EXPECT_TRUE(root);
}

}  // namespace
}  // namespace sectiontest
