// Handing the player from one road part's controller to the next: release before take, taking
// twice, followers that stopped following, dead players, the delayed destruction of the road
// behind, and the exit-road event.
#include "engine/core/Engine.h"
#include "gameplay/road/BaseRoadMovementController.h"
#include "tests/gameplay/road/RoadFixture.h"

namespace roadtest {
namespace {

using TolvarGames::Events::ExitRoadEvent;
using TolvarGames::GamePlay::Road::BaseRoadMovementController;
using TolvarGames::GamePlay::Road::IRoadFollower;

// Stands for the bar, stair and level-end controllers: the base's enabling (so it handles
// ExitRoadEvent) and a release that does nothing unless in control.
class GuardedController : public BaseRoadMovementController {
public:
    // Counts only the releases that ended control: the increment sits behind the guard, so an
    // event that reaches an idle controller leaves it at 0.
    int releases = 0;
    void ReleaseControl() override {
        // The check has to come before the base's release, which is what ends control; asked
        // afterwards, DoControl() could no longer tell the two cases apart.
        if (!DoControl()) return;
        ++releases;
        BaseRoadMovementController::ReleaseControl();
    }
};

// B's marker is moved to 0.6 first, so the 0 read after the hand-over proves a restart and not
// just an untouched default. MakeRoadPart also leaves the marker's follow off, so Follow() shows
// that taking control started it.
TEST_F(RoadTest, AHandOverReleasesThePreviousControllerAndRestartsTheNextMarker) {
    TestPlayer player = MakePlayer();
    TestRoadPart a = MakeRoadPart("A", Vec3(0));
    TestRoadPart b = MakeRoadPart("B", Vec3(0, 0, 20));
    b.marker->SetPercent(0.6);
    player.follower->TakeRoadFollowerControl(*a.controller);
    EXPECT_TRUE(a.controller->DoControl());
    player.follower->TakeRoadFollowerControl(*b.controller);
    EXPECT_FALSE(a.controller->DoControl());
    EXPECT_TRUE(b.controller->DoControl());
    EXPECT_EQ(b.marker->Percent(), 0);
    EXPECT_TRUE(b.marker->Follow());
    EXPECT_EQ(player.follower->CurrentRoadMovementController(), b.controller);
}

TEST_F(RoadTest, TakingControlTwiceLeavesTheMarkerWhereItIs) {
    TestPlayer player = MakePlayer();
    TestRoadPart part = MakeRoadPart("Road", Vec3(0));
    player.follower->TakeRoadFollowerControl(*part.controller);
    part.marker->SetPercent(0.5);
    // Goes straight to the controller instead of through the follower, so no release comes in
    // between. If this were treated as a fresh take, the marker would jump from 0.5 back to 0.
    part.controller->TakeControl(*player.follower);
    EXPECT_TRUE(part.controller->DoControl());
    EXPECT_EQ(part.marker->Percent(), 0.5);
}

TEST_F(RoadTest, AFollowerThatNoLongerFollowsOrADeadPlayerIsNotTaken) {
    TestPlayer player = MakePlayer();
    TestRoadPart a = MakeRoadPart("A", Vec3(0));
    TestRoadPart b = MakeRoadPart("B", Vec3(0, 0, 20));
    TestRoadPart c = MakeRoadPart("C", Vec3(0, 0, 40));
    player.follower->TakeRoadFollowerControl(*a.controller);

    // The hand-over releases A before B refuses the dead player, which leaves nobody in control.
    // B's marker staying at 0.3 shows that the refusal comes before the restart.
    player.controller->isAlive = false;
    b.marker->SetPercent(0.3);
    player.follower->TakeRoadFollowerControl(*b.controller);
    EXPECT_FALSE(a.controller->DoControl());
    EXPECT_FALSE(b.controller->DoControl());
    EXPECT_EQ(b.marker->Percent(), 0.3);

    // The player is alive again, so the cleared follow flag is the only reason left for C to
    // refuse.
    player.controller->isAlive = true;
    player.follower->follow = false;
    c.marker->SetPercent(0.3);
    player.follower->TakeRoadFollowerControl(*c.controller);
    EXPECT_FALSE(c.controller->DoControl());
    EXPECT_EQ(c.marker->Percent(), 0.3);

    // With all three controllers out of control nothing places the base, so the exact comparison
    // holds after a drag and three steps.
    const Vec3 base = player.base->Position();
    Drag(100);
    PhysicsStep(3);
    EXPECT_EQ(player.base->Position(), base);
}

TEST_F(RoadTest, TheRoadBehindIsDestroyedFiveSecondsAfterTheHandOverWhileThePlayerFollows) {
    TestPlayer player = MakePlayer();
    TestRoadPart a = MakeRoadPart("A", Vec3(0));
    TestRoadPart b = MakeRoadPart("B", Vec3(0, 0, 20));
    TestRoadPart c = MakeRoadPart("C", Vec3(0, 0, 40));
    // These references turn false once their object is destroyed, where a plain pointer would
    // dangle.
    engine::Ref<SceneObject> aRoot = a.root, bRoot = b.root, cRoot = c.root;
    player.follower->TakeRoadFollowerControl(*a.controller);
    player.follower->TakeRoadFollowerControl(*b.controller);
    Frame(294);  // 4.9 s
    EXPECT_TRUE(aRoot);
    // 294 + 12 = 306 frames, or 5.1 s, so the two checks stand 0.1 s on either side of the
    // five-second delay.
    Frame(12);
    EXPECT_FALSE(aRoot);

    // Once the player stopped following (failure or win), releasing destroys nothing.
    player.follower->follow = false;
    // B is released inside this call, so follow has to be cleared beforehand. The 600 frames that
    // come after are 10 s, twice the delay.
    player.follower->TakeRoadFollowerControl(*c.controller);
    EXPECT_FALSE(b.controller->DoControl());
    Frame(600);
    EXPECT_TRUE(bRoot);
    EXPECT_TRUE(cRoot);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RoadTest, TheExitRoadEventReleasesOnlyTheControllersInControlAndNotTheRoadController) {
    TestPlayer player = MakePlayer();
    // A follower has one current controller at a time, so a second player is needed to keep the
    // road controller in control alongside the bars.
    TestPlayer other = MakePlayer(Vec3(5, 0, 0));
    TestRoadPart road = MakeRoadPart("Road", Vec3(5, 0, 0));
    auto makeGuarded = [](const char* name) {
        auto* root = SceneObject::Create(name);
        auto* object = SceneObject::Create("Controller", root);
        object->AddComponent<engine::SplineFollower>();
        return object->AddComponent<GuardedController>();
    };
    GuardedController* bars = makeGuarded("Bars");
    GuardedController* stairs = makeGuarded("Stairs");
    // The parent is watched because the delayed destruction takes the road part's root, not just
    // its controller child.
    engine::Ref<SceneObject> barsRoot = bars->GetSceneObject()->Parent();

    EventManager::Send(ExitRoadEvent::Create());  // nobody in control: nothing changes
    EXPECT_EQ(bars->releases + stairs->releases, 0);

    player.follower->TakeRoadFollowerControl(*bars);
    other.follower->TakeRoadFollowerControl(*road.controller);
    player.follower->follow = false;  // as the failing player does before sending the event
    EventManager::Send(ExitRoadEvent::Create());
    EXPECT_FALSE(bars->DoControl());
    EXPECT_EQ(bars->releases, 1);
    EXPECT_EQ(stairs->releases, 0);
    EXPECT_TRUE(road.controller->DoControl());
    Frame(600);
    EXPECT_TRUE(barsRoot);
}

TEST_F(RoadTest, ADisabledControllerNoLongerHearsTheExitRoadEvent) {
    TestPlayer player = MakePlayer();
    auto* object = SceneObject::Create("Controller", SceneObject::Create("Bars"));
    object->AddComponent<engine::SplineFollower>();
    auto* bars = object->AddComponent<GuardedController>();
    player.follower->TakeRoadFollowerControl(*bars);
    bars->SetEnabled(false);
    EXPECT_FALSE(bars->DoControl());
    // The count covers every handler of the event, so 0 also relies on nothing else in this test
    // staying registered for it.
    EXPECT_EQ(EventManager::HandlerCount<ExitRoadEvent>(), 0u);
}

}  // namespace
}  // namespace roadtest
