// The road manager's current road part, the road part's marker settings, and the projector helper.
#include "engine/spline/SplineProjector.h"
#include "gameplay/road/DefaultSplineProjectorHelper.h"
#include "gameplay/road/RoadManager.h"
#include "gameplay/road/RoadPart.h"
#include "tests/gameplay/road/RoadFixture.h"

namespace roadtest {
namespace {

using TolvarGames::GamePlay::Road::DefaultSplineProjectorHelper;
using TolvarGames::GamePlay::Road::RoadManager;
using TolvarGames::GamePlay::Road::RoadPart;

// A road part that writes its hooks into a shared journal.
class JournalRoadPart : public RoadPart {
public:
    // One journal for all parts keeps their calls in a single order. Being static, it outlives a
    // test, so a test that reads it must clear it first.
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }
    // Both hooks only record and do not call RoadPart's own versions, so these parts need no
    // marker or follower set.
    void TakeControl() override { Journal().push_back(Name() + " take"); }
    void ReleaseControl() override { Journal().push_back(Name() + " release"); }
};

// A's take has no release before it because the manager starts with no current part. One entry
// passes null and the other an object, and both lead to a take.
TEST_F(RoadTest, TheManagerReleasesTheCurrentPartBeforeTheEnteredOneTakesOver) {
    JournalRoadPart::Journal().clear();
    auto* level = SceneObject::Create("Level");
    auto* manager = level->AddComponent<RoadManager>();
    auto* a = SceneObject::Create("A", level)->AddComponent<JournalRoadPart>();
    auto* b = SceneObject::Create("B", level)->AddComponent<JournalRoadPart>();
    a->OnEnter(nullptr);
    b->OnEnter(b->GetSceneObject());
    EXPECT_THAT(JournalRoadPart::Journal(), testing::ElementsAre("A take", "A release", "B take"));
    EXPECT_EQ(manager->CurrentRoadPart(), b);

    // Stray has no parent, so the search for a manager above it fails. Matching the whole error
    // list also shows that entering A and B logged nothing.
    auto* stray = SceneObject::Create("Stray")->AddComponent<RoadPart>();
    stray->OnEnter(nullptr);
    EXPECT_THAT(Errors(), testing::ElementsAre("Road part Stray has no RoadManager above it"));
}

TEST_F(RoadTest, ARoadPartSetsItsMarkersSpeedAndTravelling) {
    // The limits are uneven on purpose: with -2 and 2, a swapped or mirrored pair would be harder
    // to notice.
    TestRoadPart road = MakeRoadPart("Road", Vec3(0), 20, false, Vec2(-1.5f, 2.5f));
    auto* part = road.root->AddComponent<RoadPart>();
    part->splineFollower = road.marker;
    part->follower = road.marker->GetTransform();
    part->leftRightOffset = Vec2(-1.5f, 2.5f);
    part->SetFollowerSpeed(4);
    part->DoFollow(true);
    EXPECT_EQ(road.marker->FollowSpeed(), 4);
    EXPECT_TRUE(road.marker->Follow());
    EXPECT_EQ(part->GetFollowerTransform(), road.marker->GetTransform());
    EXPECT_EQ(part->LeftRightoffset(), Vec2(-1.5f, 2.5f));
}

TEST_F(RoadTest, TheProjectorHelperGivesTheClosestFractionOfTheSpline) {
    TestRoadPart road = MakeRoadPart("Road", Vec3(0, 0, 10));
    SceneObject* controllerObject = road.marker->GetSceneObject();
    controllerObject->AddComponent<engine::SplineProjector>();
    auto* helper = controllerObject->AddComponent<DefaultSplineProjectorHelper>();
    // The helper was added after the road part became active, and the controller still returns it.
    EXPECT_EQ(road.controller->splineProjectorHelper(), helper);
    auto* target = SceneObject::Create("Target")->GetTransform();
    // The spline runs from z = 10 to z = 30, so z = 15 is 5 of 20 along, or 0.25. The 3 sideways
    // does not change the closest point on a straight line, and forgetting the part's own position
    // would give 0.75.
    target->SetPosition(Vec3(3, 0, 15));
    EXPECT_NEAR(helper->GetClosestPercentage(*target), 0.25, 1e-3);

    // Without a projector the answer falls back to 0, which by itself looks like the spline's
    // start; the logged error is what tells them apart.
    auto* lonely = SceneObject::Create("Lonely")->AddComponent<DefaultSplineProjectorHelper>();
    EXPECT_EQ(lonely->GetClosestPercentage(*target), 0);
    EXPECT_THAT(Errors(),
                testing::ElementsAre("DefaultSplineProjectorHelper on Lonely has no SplineProjector"));
}

}  // namespace
}  // namespace roadtest
