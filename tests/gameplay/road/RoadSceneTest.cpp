// The authored road scene, headless: three road parts from their templates, the player with a
// kinematic stand-in body placed by hand after every physics step, and drags through the host's
// pointer input, the UI event system and the input surface. The base character travels all three
// parts with the hand-overs in order and ends where the steering put it.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/road/StandInBody.h"
#include "tests/gameplay/road/RoadFixture.h"

namespace roadtest {
namespace {

using engine::PointerEvent;
using TolvarGames::GamePlay::Road::IRoadMovementController;
using TolvarGames::GamePlay::Road::StandInBody;

class RoadSceneTest : public RoadTest {
protected:
    std::filesystem::path ContentRoot() const override { return PUFFRUN_CONTENT_DIR; }

    void SetUp() override {
        RoadTest::SetUp();
        engine->LoadProjectSettings();
        engine->GetApplication().SetScreenSize(1080, 1920);
        engine->Scenes().LoadScene("scenes/RoadTest.json");
        follower = engine::FindFirstObjectOfType<PlayerRoadFollower>();
        ASSERT_TRUE(follower);
        // The test places the stand-in itself and says when the player is ready.
        engine::FindFirstObjectOfType<StandInBody>()->SetEnabled(false);
        for (const char* name : {"Road0", "Road1", "Road2"}) {
            SceneObject* root = engine->Find(name);
            ASSERT_TRUE(root) << name;
            roots.push_back(root);
            controllers.push_back(root->GetTransform()
                                      ->Find("Controller")
                                      ->GetSceneObject()
                                      ->GetComponent<DefaultPlayerRoadMovementController>());
        }
    }

    // One physics step; then the stand-in body goes where the base character now is, and any new
    // controller in charge is written down.
    void Step() {
        PhysicsStep();
        follower->PhysicalCharacter()->SetPosition(follower->BaseCharacter()->Position());
        IRoadMovementController* current = follower->CurrentRoadMovementController();
        if (current && (handOvers.empty() || handOvers.back() != current)) handOvers.push_back(current);
    }
    // A finger pressed, moved `dx` pixels (and 300 upwards, which must not matter) and lifted.
    void Swipe(float dx) {
        const engine::Vec2 from(540, 900);
        engine->GetInput().Queue(PointerEvent{PointerEvent::Kind::Down, 0, from});
        Step();
        engine->GetInput().Queue(PointerEvent{PointerEvent::Kind::Move, 0, from + engine::Vec2(dx, 300)});
        Step();
        engine->GetInput().Queue(PointerEvent{PointerEvent::Kind::Up, 0, from + engine::Vec2(dx, 300)});
        Step();
    }
    float SidewaysOn(int part) const {
        return controllers[part]
            ->splineFollower()
            ->GetTransform()
            ->InverseTransformPoint(follower->BaseCharacter()->Position())
            .x;
    }

    PlayerRoadFollower* follower = nullptr;
    std::vector<engine::Ref<SceneObject>> roots;
    std::vector<DefaultPlayerRoadMovementController*> controllers;
    std::vector<IRoadMovementController*> handOvers;
};

TEST_F(RoadSceneTest, TheBaseCharacterTravelsTheThreePartsAndEndsWhereTheSteeringSays) {
    Step();
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    EventManager::Send(TolvarGames::Events::PlayerReadyEvent::Create());

    // The press is the first input: it hands the player to the first part. The move's begin drag
    // and drag then count twice each on the first part: 2 x 50 x 0.014 = 1.4.
    Swipe(50);
    EXPECT_EQ(events.firstInputs, 1);
    ASSERT_EQ(handOvers.size(), 1u);
    EXPECT_NEAR(SidewaysOn(0), 1.4f, 1e-3f);

    while (handOvers.size() < 2 && engine->GetTime().PhysicsTime() < 10) Step();
    ASSERT_EQ(handOvers.size(), 2u);
    EXPECT_NEAR(SidewaysOn(1), 1.4f, 0.05f) << "the hand-over keeps the sideways place";
    // On an ordinary part the drag counts once: 2 x -60 x 0.007 = -0.84.
    Swipe(-60);
    const float steered = 1.4f - 0.84f;
    EXPECT_NEAR(SidewaysOn(1), steered, 0.05f);

    while (engine->GetTime().PhysicsTime() < 14) Step();
    ASSERT_EQ(handOvers.size(), 3u);
    EXPECT_EQ(handOvers[0], controllers[0]);
    EXPECT_EQ(handOvers[1], controllers[1]);
    EXPECT_EQ(handOvers[2], controllers[2]);
    EXPECT_TRUE(controllers[2]->DoControl());
    EXPECT_FALSE(roots[0]) << "the road behind is gone";
    EXPECT_TRUE(roots[2]);

    // At the end of the last spline, offset across the road by what the steering left.
    engine::SplineFollower* lastMarker = controllers[2]->splineFollower();
    EXPECT_NEAR(lastMarker->Percent(), 1.0, 1e-6);
    const engine::Vec3 end = lastMarker->GetSpline()->Evaluate(1.0).position;
    const engine::Vec3 expected = end + lastMarker->GetTransform()->Right() * steered;
    EXPECT_NEAR(glm::length(follower->BaseCharacter()->Position() - expected), 0, 0.06f);
    EXPECT_NEAR(end.y, 1.5f, 1e-3f) << "the slope climbs";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace roadtest
