// The runner crossing the monkey bars hangs below them: however puffed up its core, its head never
// reaches the rungs it swings under.
#include "engine/render/MeshFilter.h"
#include "gameplay/body/BodyPart.h"
#include "gameplay/road/PlayerBarMovementController.h"
#include "tests/gameplay/rig/RigFixture.h"

namespace rigtest {
namespace {

using TolvarGames::GamePlay::Player::Body::BodyPart;
using TolvarGames::GamePlay::Road::PlayerBarMovementController;

class BarHangTest : public RigTest {
protected:
    // The lowest point of a rung: the line the head has to stay under.
    static float RungBottom(SceneObject& bars) {
        SceneObject* rung = bars.FindChild("Frame")->FindChild("Rungs")->GetChild(0);
        auto* filter = rung->GetComponent<engine::MeshFilter>();
        float bottom = std::numeric_limits<float>::max();
        for (const Vec3& point : filter->GetMesh()->positions)
            bottom = std::min(bottom, rung->GetTransform()->TransformPoint(point).y);
        return bottom;
    }

    // The top of the physical head's sphere.
    float HeadTop() const {
        SceneObject* head = player->FindChild("Physical")->FindChild("Head");
        auto* sphere = head->GetComponent<engine::SphereCollider>();
        return head->GetTransform()->TransformPoint(sphere->Center()).y + sphere->Radius();
    }

    bool OnBars() const {
        auto* controller = dynamic_cast<PlayerBarMovementController*>(follower->CurrentRoadMovementController());
        return controller && controller->DoControl();
    }
};

TEST_F(BarHangTest, TheHeadStaysBelowTheRungsWhileHanging) {
    for (const float core : {0.0f, 40.0f, 100.0f}) {
        SCOPED_TRACE("core at " + std::to_string(core));
        readyEvents = 0;
        SceneObject* bars = Place("road/Bars.json", Vec3(0, 0, 40));
        // Parts behind the runner go on their own; what is left goes after the case.
        const std::vector<engine::Ref<SceneObject>> level = {Place("road/Start.json", Vec3(0)),
                                                 Place("road/Straight.json", Vec3(0, 0, 20)), bars,
                                                 Place("road/Straight.json", Vec3(0, 0, 62)), SpawnPlayer()};
        const double start = engine->GetTime().GameTime();
        ASSERT_TRUE(StartRunning());
        // Strong arms, so the crossing does not give out; the core as the case has it.
        Part(BodyPart::LeftArm)->OnCollectBodyPart(100);
        Part(BodyPart::RightArm)->OnCollectBodyPart(100);
        Part(BodyPart::Core)->OnCollectBodyPart(core - Part(BodyPart::Core)->GetInflationRate());
        const float rungLine = RungBottom(*bars);

        float highestHead = -1e9f;
        int hangingFrames = 0;
        while (engine->GetTime().GameTime() - start < 20 && follower->BaseCharacter()->Position().z < 62) {
            Frame();
            // From a moment after the grab: the body swings up into the hanging pose first.
            if (!OnBars() || follower->BaseCharacter()->Position().z < 42) continue;
            ++hangingFrames;
            highestHead = std::max(highestHead, HeadTop());
        }
        EXPECT_GT(hangingFrames, 120) << "the runner crossed the bars";
        EXPECT_LT(highestHead, rungLine) << "the head reaches " << highestHead - rungLine << " into the rungs";
        for (const auto& object : level)
            if (object) engine::DestroyImmediate(object.Get());
    }
}

}  // namespace
}  // namespace rigtest
