// A transform easing its local rotation toward another's, frame by frame.
#include <glm/gtc/quaternion.hpp>

#include "gameplay/body/DirectRotationFollower.h"
#include "tests/gameplay/body/BodyFixture.h"

namespace bodytest {
namespace {

using TolvarGames::GamePlay::Player::Physics::DirectRotationFollower;

TEST_F(BodyTest, ARotationFollowerClosesTheFramesDurationOfTheTurnEachFrame) {
    // The target sits under a turned parent: only local rotations count.
    SceneObject* parent = Object("Parent");
    parent->GetTransform()->SetRotation(glm::angleAxis(glm::radians(45.0f), Vec3(1, 0, 0)));
    engine::Transform* target = Object("Target", Vec3(0), parent)->GetTransform();
    target->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    auto* follower = Object("Head")->AddComponent<DirectRotationFollower>();
    follower->target = target;

    float expected = 0;  // degrees about y
    for (int frame = 1; frame <= 3; ++frame) {
        Frame();  // 1/60 s
        expected += (90 - expected) / 60;
        const engine::Quat turn = follower->GetTransform()->LocalRotation();
        EXPECT_NEAR(glm::degrees(glm::angle(turn)), expected, 1e-3f) << "frame " << frame;
        EXPECT_NEAR(glm::axis(turn).y, 1, 1e-4f);
    }
}

}  // namespace
}  // namespace bodytest
