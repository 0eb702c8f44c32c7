// The player's run as the report sums it up: follow speed and lag as the steering has them, the
// distance over several road parts, collectables counted once, and how the run ended.
#include "app/PlayerRunRecorder.h"
#include "flow/scenes/SceneSystem.h"
#include "engine/core/Input.h"
#include "gameplay/body/PlayerController.h"
#include "tests/app/LevelFixture.h"

namespace apptest {
namespace {

using puffrun::PlayerRunRecorder;
using TolvarGames::GamePlay::Collectables::Collectable;
using TolvarGames::GamePlay::Road::StandInBody;

class PlayerRunRecorderTest : public LevelTest {
protected:
    // The stand-in reports the player ready on its first frame; a touch then starts the run.
    void StartRun() {
        Frame();
        engine->GetInput().Queue(engine::PointerEvent{engine::PointerEvent::Kind::Down, 0, {540, 900}});
        Frame();
        ASSERT_TRUE(puffrun::ControllingMarker(*player)) << "the touch handed the player to the road";
    }
};

TEST_F(PlayerRunRecorderTest, ReadsTheFollowSpeedAndLagTheSteeringWorksWithAcrossAHandOver) {
    Open(TwoPartLevel());
    PlayerRunRecorder recorder(*engine);
    StartRun();
    // Hold the body 0.35 behind the base character (near enough to reach the next part's enter
    // trigger): the steering slows to (1 - 0.15 / 0.6) x 6 = 4.5.
    engine::FindFirstObjectOfType<StandInBody>()->SetEnabled(false);
    const float startZ = BaseZ();
    while (BaseZ() < 30 && engine->GetTime().PhysicsTime() < 20) {
        player->PhysicalCharacter()->SetPosition(player->BaseCharacter()->Position() - engine::Vec3(0, 0, 0.35f));
        PhysicsStep();
    }
    EXPECT_EQ(recorder.RoadParts(), 2);
    EXPECT_NEAR(recorder.MaxLag(), 0.35f, 1e-3f);
    // The first step on each part runs at the speed the steering set in that step, not the
    // marker's authored rest speed.
    EXPECT_NEAR(recorder.MinFollowSpeed(), 4.5f, 1e-3f);
    EXPECT_NEAR(recorder.MeanFollowSpeed(), 4.5f, 1e-3f);
    EXPECT_NEAR(recorder.Distance(), BaseZ() - startZ, 0.5f);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(PlayerRunRecorderTest, CountsATakenCollectableOnceAndKeepsItAfterItIsGone) {
    Open(TwoPartLevel(Item("Leg", "LeftLeg", 0, 30) + "," + Item("Every", "All", 1, 35)));
    PlayerRunRecorder recorder(*engine);
    StartRun();
    Collectable* leg = engine->Find("TestLevel/Items/Leg")->GetComponent<Collectable>();
    leg->canEnter = false;  // as a touch leaves it
    PhysicsStep(2);
    engine::Destroy(leg->GetSceneObject());
    PhysicsStep(2);

    const nlohmann::json report = recorder.Report();
    EXPECT_EQ(report["collected"], (nlohmann::json{{"Core", 0}, {"LeftArm", 0}, {"RightArm", 0}, {"LeftLeg", 1},
                                                   {"RightLeg", 0}, {"All", 0}}));
    EXPECT_EQ(report["roadParts"], 1);
    EXPECT_EQ(report["alive"], true);
    EXPECT_EQ(report["following"], true);
    EXPECT_TRUE(report["followSpeed"]["mean"].is_number());
}

TEST_F(PlayerRunRecorderTest, TheOutcomeIsTheEndingThatRanOnThePartThatCarriedThePlayer) {
    engine->Scenes().LoadScene("scenes/Init.json");
    // The game's systems without its scene system, which would start the catalogue's first level.
    engine->DestroyImmediate(engine::FindFirstObjectOfType<TolvarGames::Scenes::SceneSystem>()->GetSceneObject());
    Open(TwoPartLevel());
    PlayerRunRecorder recorder(*engine);
    EXPECT_EQ(recorder.Outcome(), (nlohmann::json{{"result", "running"}, {"cause", nullptr},
                                                  {"roadPart", nullptr}, {"seconds", nullptr}}));
    StartRun();
    for (int frame = 0; frame < 1200 && BaseZ() < 23; ++frame) Frame();
    ASSERT_GE(BaseZ(), 23) << "the run stalled";
    EXPECT_EQ(recorder.Outcome()["roadPart"], "Road1");

    // No obstacle stands here: the cause is the sequence that ran, not a guess from the place.
    auto* controller = player->GetComponent<TolvarGames::GamePlay::Player::PlayerController>();
    const double when = engine->GetTime().GameTime();
    controller->OnBaseBallFail();
    Frame(30);
    const nlohmann::json outcome = recorder.Report()["outcome"];
    EXPECT_EQ(outcome["result"], "failed");
    EXPECT_EQ(outcome["cause"], "head");
    EXPECT_EQ(outcome["roadPart"], "Road1");
    EXPECT_DOUBLE_EQ(outcome["seconds"].get<double>(), when);
}

}  // namespace
}  // namespace apptest
