// The body controller: routing items to parts, the stair and bar steps and when a limb gives out,
// the head-obstacle and lava hits, and the switches between physical and direct following.
#include <string>
#include <vector>

#include "engine/haptics/HapticPattern.h"
#include "gameplay/body/BodyController.h"
#include "tests/gameplay/body/PlayerRigFixture.h"

namespace bodytest {
namespace {

using TolvarGames::GamePlay::Player::Body::BodyPart;
using TolvarGames::GamePlay::Player::Body::IBodyPartCollectable;
using engine::HapticPattern;
using RateTable = std::map<std::string, float>;

// An item whose value goes up by one every time it is asked, so the rates show the order of asking.
class CountingItem : public IBodyPartCollectable {
public:
    // With the defaults the answers run 1, 2, 3 and so on. An increment of 0 gives the same value
    // at each call, for tests where the order of asking does not matter.
    explicit CountingItem(BodyPart part, float first = 1, float increment = 1)
        : part_(part), next_(first), increment_(increment) {}
    float InflationValue() const override {
        const float value = next_;
        next_ += increment_;
        return value;
    }
    BodyPart GetBodyPartType() const override { return part_; }

private:
    BodyPart part_;
    // Mutable because InflationValue is const in the interface, yet each call has to move the
    // value on.
    mutable float next_;
    float increment_;
};

class BodyControllerTest : public PlayerRigTest {
protected:
    void SetUp() override {
        PlayerRigTest::SetUp();
        BuildPlayer();
    }
    // A running total for the whole test, not a count since the last check: the stairs test reads
    // 1 after one step and 3 after three.
    int Medium() const { return HapticCount(HapticPattern::MediumImpact); }
};

TEST_F(BodyControllerTest, ItemsGoToTheirPartAndAllServesEveryPartInOrder) {
    struct Case {
        BodyPart part;
        RateTable expected;
    };
    // A rate of 0 means the item gave that part nothing. The last case casts 1, a value that is
    // routed to no part, so all five rates stay at 0.
    const Case cases[] = {
        {BodyPart::Core, {{"Core", 1}, {"LeftArm", 0}, {"RightArm", 0}, {"LeftLeg", 0}, {"RightLeg", 0}}},
        {BodyPart::LeftArm, {{"Core", 0}, {"LeftArm", 1}, {"RightArm", 0}, {"LeftLeg", 0}, {"RightLeg", 0}}},
        {BodyPart::RightLeg, {{"Core", 0}, {"LeftArm", 0}, {"RightArm", 0}, {"LeftLeg", 0}, {"RightLeg", 1}}},
        // Asked before each part: core 1, right leg 2, left leg 3, right arm 4, left arm 5.
        {BodyPart::All, {{"Core", 1}, {"LeftArm", 5}, {"RightArm", 4}, {"LeftLeg", 3}, {"RightLeg", 2}}},
        {static_cast<BodyPart>(1), {{"Core", 0}, {"LeftArm", 0}, {"RightArm", 0}, {"LeftLeg", 0}, {"RightLeg", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.part));
        // Rates go back to zero and a new item starts again at 1, so no case inherits from the one
        // before.
        SetRates(0, 0, 0, 0, 0);
        CountingItem item(c.part);
        body->OnCollectBodyPart(item);
        EXPECT_EQ(Rates(), c.expected);
    }
}

TEST_F(BodyControllerTest, AllIsClampedPartByPart) {
    // Core: 99 + 2 = 101 is held at 100, and the full right leg stays at 100. The three empty
    // parts still get exactly 2, so what one part cannot take is not passed on to the others.
    SetRates(99, 0, 0, 0, 100);
    CountingItem item(BodyPart::All, 2, 0);
    body->OnCollectBodyPart(item);
    EXPECT_EQ(Rates(), (RateTable{{"Core", 100}, {"LeftArm", 2}, {"RightArm", 2}, {"LeftLeg", 2}, {"RightLeg", 100}}));
}

TEST_F(BodyControllerTest, StairsStepAtOnceThenEvery38PhysicsSteps) {
    SetRates(50, 50, 50, 50, 50);
    player->OnEnterStairs();
    for (BaseBodyPart* part : Parts()) EXPECT_TRUE(DirectFollow(part)) << part->Name();
    EXPECT_TRUE(animator->GetBool("StairMove"));
    EXPECT_FLOAT_EQ(body->rightLeg->GetInflationRate(), 50) << "not inside the call";
    PhysicsStep();
    EXPECT_FLOAT_EQ(body->rightLeg->GetInflationRate(), 45) << "one frame later";
    EXPECT_EQ(Medium(), 1);
    // One step short of the interval, so the single step that follows pins the wait at exactly 38.
    PhysicsStep(37);
    EXPECT_FLOAT_EQ(body->leftLeg->GetInflationRate(), 50);
    PhysicsStep();
    EXPECT_FLOAT_EQ(body->leftLeg->GetInflationRate(), 45);
    // The legs take turns, so the third stair step is the right leg's again, 45 to 40. Each step
    // gives one medium impact.
    PhysicsStep(38);
    EXPECT_FLOAT_EQ(body->rightLeg->GetInflationRate(), 40);
    EXPECT_EQ(Medium(), 3);

    player->OnExitStairs();
    for (BaseBodyPart* part : Parts()) EXPECT_FALSE(DirectFollow(part)) << part->Name();
    EXPECT_FALSE(animator->GetBool("StairMove"));
    // Long enough for two more intervals of 38. The left leg was next in turn, so a routine still
    // running would have taken it from 45 to 40.
    PhysicsStep(100);
    EXPECT_FLOAT_EQ(body->leftLeg->GetInflationRate(), 45) << "the routine ended with the stairs";
}

TEST_F(BodyControllerTest, BarsStepAfter80PhysicsStepsThen37Apart) {
    SetRates(50, 50, 50, 50, 50);
    player->OnEnterBars();
    EXPECT_TRUE(DirectFollow(body->leftArm.Get()));
    EXPECT_TRUE(DirectFollow(body->rightArm.Get()));
    EXPECT_FALSE(DirectFollow(body->core.Get())) << "only the arms ride the animation";
    PhysicsStep(80);
    EXPECT_FLOAT_EQ(body->rightArm->GetInflationRate(), 50);
    PhysicsStep();
    EXPECT_FLOAT_EQ(body->rightArm->GetInflationRate(), 45) << "a frame, then 80 physics steps";
    // The arms alternate as the legs do, right first. This stops one step before the left arm's
    // turn.
    PhysicsStep(36);
    EXPECT_FLOAT_EQ(body->leftArm->GetInflationRate(), 50);
    PhysicsStep();
    EXPECT_FLOAT_EQ(body->leftArm->GetInflationRate(), 45);

    player->OnExitBars();
    EXPECT_FALSE(DirectFollow(body->leftArm.Get()));
    EXPECT_FALSE(animator->GetBool("BarMove"));
}

TEST_F(BodyControllerTest, ALimbGivesOutBelowTenAndOnlyOnce) {
    struct Case {
        float rightLeg;
        bool sturdy;
    };
    for (Case c : {Case{10, true}, Case{9.99f, false}}) {
        SCOPED_TRACE(c.rightLeg);
        // The flags do not recover by themselves, so each case sets them again before its check.
        body->isRightLegSturdy = body->isLeftLegSturdy = true;
        animator->SetBool("StairLeftLeg", false);
        SetRates(50, 50, 50, 50, c.rightLeg);
        // Called directly, so the leg is judged at the exact rate set above, before a stair step
        // takes its 5. The limit is strict: 10 still holds, 9.99 does not.
        body->CheckStairMovement();
        EXPECT_EQ(body->isRightLegSturdy, c.sturdy);
        EXPECT_EQ(animator->GetBool("StairLeftLeg"), !c.sturdy) << "climbs on the left leg alone";
    }
    // A given-out leg stays out: an item later does not bring it back, and a new section keeps it.
    body->rightLeg->OnCollectBodyPart(50);
    player->OnEnterStairs();
    body->CheckStairMovement();
    // The leg now stands at 59.99, far above the limit, yet the flag stays false: the rate can
    // only clear it here, not restore it.
    EXPECT_FALSE(body->isRightLegSturdy);
    // The left leg, at 50, is still sturdy, and one leg is enough to go on.
    EXPECT_TRUE(player->IsAlive());
}

TEST_F(BodyControllerTest, BothLegsGivingOutInOneCheckFailTheStairs) {
    player->OnEnterStairs();
    // Set after entering, so both legs are already below ten when the single check runs and no
    // earlier check has dealt with either.
    SetRates(50, 50, 50, 9, 9);
    body->CheckStairMovement();
    EXPECT_TRUE(animator->GetBool("StairLeftLeg")) << "the first test switches to the left leg";
    EXPECT_TRUE(animator->GetBool("StairFail"));
    EXPECT_FALSE(player->IsAlive());
    EXPECT_THAT(log->Messages(engine::LogLevel::Info), testing::Contains("stairFail"));
    // Entering the stairs had switched the parts to direct following, so this shows the failure
    // handing them back to physics.
    for (BaseBodyPart* part : Parts()) EXPECT_FALSE(DirectFollow(part)) << part->Name();
}

TEST_F(BodyControllerTest, BothArmsGivingOutFailTheBarsAndTheBodyRidesTheBase) {
    player->OnEnterBars();
    SetRates(50, 9, 9, 50, 50);
    body->CheckBarMovement();
    EXPECT_TRUE(animator->GetBool("BarFail"));
    EXPECT_FALSE(player->IsAlive());
    // The opposite of the stair failure: on entering, only the arms followed directly, and now the
    // core and legs do too.
    for (BaseBodyPart* part : Parts()) EXPECT_TRUE(DirectFollow(part)) << part->Name();
    EXPECT_EQ(states->GamesFailed(), 1);
}

TEST_F(BodyControllerTest, LavaBurnsSevenPlusOneForEverySpentPart) {
    struct Case {
        RateTable before, after;
    };
    // With no part spent, each loses 7: 40 becomes 33. With two spent, the loss is 7 + 2 = 9: 40
    // to 31, 20 to 11, and 5 stops at 0. Spent parts keep their rate, and the right leg running
    // out in this same hit does not raise the loss to 10.
    const Case cases[] = {
        {{{"Core", 40}, {"LeftArm", 40}, {"RightArm", 40}, {"LeftLeg", 40}, {"RightLeg", 40}},
         {{"Core", 33}, {"LeftArm", 33}, {"RightArm", 33}, {"LeftLeg", 33}, {"RightLeg", 33}}},
        // Two spent parts (one at exactly 3): every other part loses 9.
        {{{"Core", 40}, {"LeftArm", 3}, {"RightArm", 20}, {"LeftLeg", 1}, {"RightLeg", 5}},
         {{"Core", 31}, {"LeftArm", 3}, {"RightArm", 11}, {"LeftLeg", 1}, {"RightLeg", 0}}},
    };
    for (const Case& c : cases) {
        SetRates(c.before.at("Core"), c.before.at("LeftArm"), c.before.at("RightArm"), c.before.at("LeftLeg"),
                 c.before.at("RightLeg"));
        body->HitAllBody();
        EXPECT_EQ(Rates(), c.after);
    }
    EXPECT_EQ(Medium(), 2);
    EXPECT_EQ(states->GamesFailed(), 0);
}

TEST_F(BodyControllerTest, LavaWithNothingLeftToBurnFailsTheLevel) {
    // All five are at 3 or less, so they all count as spent and none can pay for the hit. The
    // failure gives a heavy impact in place of the medium one.
    SetRates(3, 0, 1, 2, 3);
    body->HitAllBody();
    EXPECT_EQ(states->GamesFailed(), 1);
    EXPECT_EQ(HapticCount(HapticPattern::HeavyImpact), 1);
    EXPECT_EQ(Medium(), 0);
    EXPECT_FALSE(follower->Follow());
    EXPECT_TRUE(player->IsAlive()) << "a ragdoll failure leaves the player alive";
}

TEST_F(BodyControllerTest, AHeadHitCostsTheCoreFourAndFailsBelowThree) {
    struct Case {
        float core;
        bool fails;
    };
    // 7 - 4 = 3 survives and 6.5 - 4 = 2.5 fails. The failing case comes last because the failure
    // count and the ragdolled body would carry over into a later case.
    for (Case c : {Case{7, false}, Case{6.5f, true}}) {
        SCOPED_TRACE(c.core);
        SetRates(c.core, 50, 50, 50, 50);
        body->OnHitBeseball();
        EXPECT_FLOAT_EQ(body->core->GetInflationRate(), c.core - 4);
        EXPECT_EQ(states->GamesFailed(), c.fails ? 1 : 0);
        EXPECT_EQ(body->core->targetFollower.front()->follow, !c.fails) << "the failure ragdolls the body";
    }
}

}  // namespace
}  // namespace bodytest
