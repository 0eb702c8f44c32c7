// How a failure looks in the second before the failed screen: the game's own levels (and a straight
// road with a head beam) with the game's player and state assets, run neglected (one touch, no steering, nothing collected) until the
// body gives out, then watched frame by frame. On the monkey bars the runner drops into the water
// with a splash and stays in sight; on the stairs it buckles and tumbles back down the steps
// instead of coasting to the top; at a head beam it is knocked back with a puff, staggering on
// when the core is big enough and falling as a ragdoll when it is not. Throughout, the failed
// screen comes only after that beat.
#include <glm/geometric.hpp>

#include "engine/fx/ParticleEffect.h"
#include "flow/FlowTypes.h"
#include "flow/states/BaseGameState.h"
#include "flow/states/GameStateSystem.h"
#include "framework/FrameworkTypes.h"
#include "framework/events/BodyEvents.h"
#include "gameplay/body/PlayerController.h"
#include "gameplay/body/obstacles/HeadObstacleTrigger.h"
#include "gameplay/body/obstacles/PitWater.h"
#include "gameplay/road/PlayerStairMovementController.h"
#include "tests/gameplay/rig/RigFixture.h"

namespace rigtest {
namespace {

using TolvarGames::GamePlay::Obstacles::HeadObstacleTrigger;
using TolvarGames::GamePlay::Obstacles::PitWater;
using TolvarGames::GamePlay::Player::PlayerController;
using TolvarGames::GamePlay::Player::PlayerEnding;
using TolvarGames::GamePlay::Player::Body::BodyPart;
using TolvarGames::GameStates::GameStateSystem;

class FailureMotionTest : public RigTest {
protected:
    void SetUp() override {
        RigTest::SetUp();
        TolvarGames::Core::RegisterFrameworkTypes();
        TolvarGames::GameStates::RegisterFlowTypes();
        EventManager::RegisterHandler(this, &FailureMotionTest::OnHeadHit);
    }
    void TearDown() override {
        EventManager::UnregisterHandler(this, &FailureMotionTest::OnHeadHit);
        RigTest::TearDown();
    }

    // The level with its player (no level: a straight road with a head beam 25 m in), and the game's
    // six state assets, playing.
    void OpenLevel(const std::string& level) {
        SceneObject* object = SceneObject::Create("GameStateSystem");
        object->SetActive(false);
        states = object->AddComponent<GameStateSystem>();
        for (const char* name : {"GameInitialState", "GameReadyState", "GamePlayingState", "GamePausedState",
                                 "GameWonState", "GameFailedState"})
            states->gameStates.push_back(engine->Content().Load<TolvarGames::GameStates::BaseGameState>(
                std::string("states/") + name + ".json"));
        object->SetActive(true);
        if (level.empty()) {
            BuildStraightRoad(3);
            Place("obstacles/HeadObstacle.json", Vec3(0, 0, 25));
            SpawnPlayer();
        } else {
            Place("levels/templates/" + level + ".json", Vec3(0));
        }
        follower = engine::FindFirstObjectOfType<PlayerRoadFollower>();
        ASSERT_TRUE(follower);
        controller = follower->GetComponent<PlayerController>();
        states->StartGame();
    }

    // Frames until the run ends, at most `timeout` seconds; false if it did not.
    bool RunToTheEnding(double timeout = 30) {
        const double until = engine->GetTime().GameTime() + timeout;
        while (!controller->HasEnded() && engine->GetTime().GameTime() < until) Frame();
        return controller->HasEnded();
    }

    engine::Transform* Bone(const std::string& name) const {
        SceneObject* bone = player()->FindChild("Physical")->FindChild(name);
        return bone ? bone->GetTransform() : nullptr;
    }
    SceneObject* player() const { return follower->GetSceneObject(); }
    // The way the runner faces, level.
    Vec3 Facing() const {
        Vec3 facing = follower->BaseCharacter()->Forward();
        facing.y = 0;
        return glm::normalize(facing);
    }

    void OnHeadHit(const TolvarGames::Events::HeadHitEvent&) { ++headHits; }

    // The beam that struck (it strikes once), and the water that splashed.
    static HeadObstacleTrigger* StruckBeam() {
        for (auto* beam : engine::FindObjectsOfType<HeadObstacleTrigger>())
            if (!beam->canEnter) return beam;
        return nullptr;
    }
    static PitWater* SplashedWater() {
        for (auto* water : engine::FindObjectsOfType<PitWater>())
            if (water->HasSplashed()) return water;
        return nullptr;
    }

    GameStateSystem* states = nullptr;
    PlayerController* controller = nullptr;
    int headHits = 0;
};

// What the body did from the ending to the failed screen.
struct Beat {
    double endedAt = 0;
    double screenAt = -1;         // game time the failed state came; -1 if it never did
    float lowestHead = 1e9f;      // the head bone's lowest height over the beat
    bool puffed = false;          // a struck beam's effect had particles
    Vec3 hipsAtEnd{0}, headAtEnd{0};
};

struct FailureCase {
    const char* name;
    const char* level;
    PlayerEnding ending;
    double beat;  // seconds from the ending to the failed screen
};

class FailureBeatTest : public FailureMotionTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    Beat WatchTheBeat() {
        Beat beat;
        beat.endedAt = controller->EndingSeconds();
        const double until = beat.endedAt + GetParam().beat + 0.5;
        while (engine->GetTime().GameTime() < until) {
            Frame();
            if (beat.screenAt < 0 && states->IsGameFailed()) {
                beat.screenAt = engine->GetTime().GameTime();
                beat.hipsAtEnd = Bone("Hips")->Position();
                beat.headAtEnd = Bone("Head")->Position();
            }
            if (beat.screenAt >= 0) continue;
            beat.lowestHead = std::min(beat.lowestHead, Bone("Head")->Position().y);
            if (HeadObstacleTrigger* beam = StruckBeam(); beam && beam->hitEffect)
                beat.puffed = beat.puffed || beam->hitEffect->ParticleCount() > 0;
        }
        return beat;
    }
};

TEST_P(FailureBeatTest, TheBodyIsSeenToFailForABeatBeforeTheFailedScreen) {
    const FailureCase& c = GetParam();
    OpenLevel(c.level);
    ASSERT_TRUE(StartRunning());
    ASSERT_TRUE(RunToTheEnding());
    ASSERT_EQ(controller->Ending(), c.ending);
    // Where the stairs had the runner when the legs gave out, in the staircase's own frame.
    auto* stairs = dynamic_cast<TolvarGames::GamePlay::Road::PlayerStairMovementController*>(
        follower->CurrentRoadMovementController());
    const engine::Transform* stairFrame = stairs ? stairs->GetTransform()->Parent() : nullptr;
    const Vec3 failedOnStairs =
        stairFrame ? stairFrame->InverseTransformPoint(follower->BaseCharacter()->Position()) : Vec3(0);

    const Beat beat = WatchTheBeat();
    ASSERT_GE(beat.screenAt, 0) << "the game was never failed";
    const double frame = 1.0 / 60;
    EXPECT_GE(beat.screenAt - beat.endedAt, c.beat - 0.5 * frame) << "the screen came before the beat was over";
    EXPECT_LE(beat.screenAt - beat.endedAt, c.beat + 2 * frame);

    switch (c.ending) {
        case PlayerEnding::Bars: {
            // Into the water with a splash, the head kept above the surface until the screen.
            PitWater* water = SplashedWater();
            ASSERT_TRUE(water) << "no splash";
            EXPECT_LT(beat.hipsAtEnd.y, water->SurfaceHeight() + 0.9f) << "the body dropped into the water";
            EXPECT_GT(beat.lowestHead, water->SurfaceHeight()) << "the head went under";
            break;
        }
        case PlayerEnding::Stairs: {
            // Fallen: the head no higher than the hips, and both back down the steps from where the
            // legs gave out (the top landing begins 5.8 m up the staircase).
            ASSERT_TRUE(stairFrame);
            const Vec3 hips = stairFrame->InverseTransformPoint(beat.hipsAtEnd);
            const Vec3 head = stairFrame->InverseTransformPoint(beat.headAtEnd);
            EXPECT_LT(beat.headAtEnd.y - beat.hipsAtEnd.y, 0.3f) << "the runner still stands";
            EXPECT_LT(hips.z, failedOnStairs.z) << "the body went on up the stairs";
            EXPECT_LT(head.z, 5.8f) << "the body ended on the top landing";
            break;
        }
        case PlayerEnding::Head: {
            // A puff where the beam struck, and the ragdoll lying on the road.
            HeadObstacleTrigger* beam = StruckBeam();
            ASSERT_TRUE(beam && beam->hitEffect);
            EXPECT_EQ(headHits, 1);
            EXPECT_TRUE(beat.puffed);
            EXPECT_LT(beat.headAtEnd.y, 1.0f) << "the ragdoll did not fall";
            EXPECT_LT(glm::dot(beat.headAtEnd - beam->GetTransform()->Position(), Facing()), 0.0f)
                << "the ragdoll fell on past the beam";
            break;
        }
        default:
            FAIL() << "no expectations for this ending";
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Obstacles, FailureBeatTest,
                         ::testing::Values(FailureCase{"Bars", "Level1", PlayerEnding::Bars, 1.0},
                                           // the stair failure fails the game a second after the legs give out
                                           FailureCase{"Stairs", "Level3", PlayerEnding::Stairs, 2.0},
                                           FailureCase{"Head", "", PlayerEnding::Head, 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A head beam met with a core big enough to pass: the blow throws the core back (its speed along
// the run turns backwards) and the runner staggers, then runs on, still alive and following.
TEST_F(FailureMotionTest, AHeadBeamKnocksACoreThatPassesBackAndTheRunnerRunsOn) {
    OpenLevel("");
    ASSERT_TRUE(StartRunning());
    Part(BodyPart::Core)->OnCollectBodyPart(20);
    const double until = engine->GetTime().GameTime() + 20;
    float aheadBefore = 0;
    while (headHits == 0 && engine->GetTime().GameTime() < until) {
        aheadBefore = glm::dot(Bone("Hips")->GetComponent<engine::Rigidbody>()->Velocity(), Facing());
        Frame();
    }
    ASSERT_EQ(headHits, 1);
    EXPECT_GT(aheadBefore, 3.0f) << "the runner ran into the beam";
    Frame();
    const float aheadAfter = glm::dot(Bone("Hips")->GetComponent<engine::Rigidbody>()->Velocity(), Facing());
    EXPECT_LT(aheadAfter, 0.0f) << "the core is thrown back";
    HeadObstacleTrigger* beam = StruckBeam();
    ASSERT_TRUE(beam && beam->hitEffect);
    EXPECT_GT(beam->hitEffect->ParticleCount(), 0u) << "the puff plays at the hit";

    Run(1.5, 0);
    EXPECT_FALSE(controller->HasEnded());
    EXPECT_TRUE(follower->follow);
    EXPECT_FALSE(states->IsGameFailed());
    EXPECT_GT(Bone("Head")->Position().y, 1.2f) << "the runner is back on its feet";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace rigtest
