// One physics step of the player's body as the game builds it: 11 capsule bones, each chasing an
// animated target through PhysicallyTargetFollowing, with a LocalConstantForce on every bone and the
// 10 joints built and limited by CharacterJointHelper. Compare with BM_RagdollStepBareBullet (the
// same bodies, joints and forces straight on Bullet) in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RagdollLayout.h"
#include "engine/physics/Rigidbody.h"
#include "framework/events/EventManager.h"
#include "framework/events/PlayerEvents.h"
#include "gameplay/GameplayTypes.h"
#include "gameplay/body/CharacterJointHelper.h"
#include "gameplay/body/LocalConstantForce.h"
#include "gameplay/body/PhysicallyTargetFollowing.h"
#include "gameplay/road/PlayerRoadFollower.h"

namespace {

using namespace TolvarGames::GamePlay::Player::Physics;

// Frame length handed to RunFrame: 50 frames make one simulated second.
constexpr float kStep = 0.02f;

// Holds the engine and the scene built in it. The engine is declared first, so it exists before
// the constructor body creates objects and outlives the pointer vectors. `targets` and `bones`
// follow the order of layout.bones, and Step relies on that shared index.
struct BodyRig {
    engine::Engine engine;
    engine::RagdollLayout layout = engine::RagdollLayout::Humanoid();
    std::vector<engine::Transform*> targets;
    std::vector<engine::Transform*> bones;
    uint64_t step = 0;

    // Lets warnings through, unlike BenchConfig's silent default, so trouble in the physics set-up
    // shows in the output.
    static engine::EngineConfig Config() { return bench::BenchConfig(true); }

    BodyRig() : engine(Config()) {
        engine.LoadProjectSettings();
        engine::RegisterPhysicsTypes();
        TolvarGames::GamePlay::RegisterGameplayTypes();
        engine::SceneObject* base = engine::SceneObject::Create("Base");
        auto* follower = engine::SceneObject::Create("Player")
                             ->AddComponent<TolvarGames::GamePlay::Road::PlayerRoadFollower>();
        follower->baseCharacter = base->GetTransform();

        std::vector<engine::SceneObject*> objects;
        std::vector<engine::Rigidbody*> bodies;
        // Each parent must come before its children in the layout, because objects[bone.parent]
        // and bodies[bone.parent] are read while both vectors are still being filled.
        for (size_t i = 0; i < layout.bones.size(); ++i) {
            const engine::RagdollBone& bone = layout.bones[i];
            // Targets all sit directly under Base, while bones are nested under their parent bone.
            // Moving one target therefore leaves the others where they are.
            engine::Transform* target =
                engine::SceneObject::Create("Target" + std::to_string(i), base)->GetTransform();
            target->SetPosition(bone.position);
            targets.push_back(target);

            engine::SceneObject* object =
                bone.parent < 0
                    ? engine::SceneObject::Create("Bone" + std::to_string(i))
                    : engine::SceneObject::Create("Bone" + std::to_string(i), objects[bone.parent]);
            object->GetTransform()->SetPosition(bone.position);
            // Keeps the bone inactive while its components are added and configured.
            object->SetActive(false);
            auto* capsule = object->AddComponent<engine::CapsuleCollider>();
            capsule->SetRadius(bone.radius);
            capsule->SetHeight(bone.height);
            auto* body = object->AddComponent<engine::Rigidbody>();
            body->SetMass(bone.mass);
            body->SetAngularDrag(0);
            object->AddComponent<PhysicallyTargetFollowing>()->targetTransform = target;
            object->AddComponent<LocalConstantForce>()->localConstantForceMultiplier =
                engine::Vec3(0, 0.5f, 0);
            // The root has no parent to be joined to, so there is one joint fewer than there are
            // bones.
            if (bone.parent >= 0) {
                auto* helper = object->AddComponent<CharacterJointHelper>();
                helper->connectedBody = bodies[bone.parent];
                helper->axis = engine::Vec3(0, 1, 0);
                helper->swingAxis = engine::Vec3(1, 0, 0);
                helper->lowTwistLimit = -layout.twistLimit;
                helper->highTwistLimit = layout.twistLimit;
                helper->swing1Limit = helper->swing2Limit = layout.swingLimit;
                // The second set of limits is twice as wide as the first: a twistLimit of 20 gives
                // -20 to 20 above and -40 to 40 here.
                helper->lowTwistLimitRag = -2 * layout.twistLimit;
                helper->highTwistLimitRag = 2 * layout.twistLimit;
                helper->swing1LimitRag = helper->swing2LimitRag = 2 * layout.swingLimit;
            }
            objects.push_back(object);
            bodies.push_back(body);
            bones.push_back(object->GetTransform());
        }
        // Activation waits until every bone is complete, so each connected body is fully set up
        // before a joint helper that refers to it becomes active. The list order wakes parents
        // ahead of their children.
        for (engine::SceneObject* object : objects) object->SetActive(true);
        // Joints built, the run started, the limits eased in: the steady state of a run.
        for (int i = 0; i < 25; ++i) Step();
        // Half a simulated second (25 * 0.02) passes before the first input, and another two (100
        // * 0.02) after the limits are set, so the timed steps do not include the start-up.
        TolvarGames::Events::EventManager::Send(TolvarGames::Events::FirstInputEvent::Create());
        for (auto* helper : engine::FindObjectsOfType<CharacterJointHelper>()) helper->SetLimits();
        for (int i = 0; i < 100; ++i) Step();
    }

    // The animated bones run to and fro with a sway and a turn, as in the bare-Bullet case.
    void Step() {
        // Time comes from the step counter, not from a clock, so every run drives the same motion.
        // Multiplying also avoids the rounding error that repeated adding would build up.
        const float t = static_cast<float>(++step) * kStep;
        const engine::Quat turn = glm::angleAxis(0.3f * std::sin(t), engine::Vec3(0, 1, 0));
        // Offsets are added to the rest position, so the targets never drift. The sideways sway is
        // shifted by one radian per bone, while the run along z is common to all: at t = 1 it is 3
        // * sin(0.5), about 1.44.
        for (size_t i = 0; i < targets.size(); ++i)
            targets[i]->SetPositionAndRotation(
                layout.bones[i].position +
                    engine::Vec3(0.05f * std::sin(3 * t + i), 0, 3 * std::sin(0.5f * t)),
                turn);
        // Runs after the targets have moved, so the frame works with the new pose.
        engine.RunFrame(kStep);
    }
};

// The rig and its 125 settling steps are made before the loop, so only the steps inside it are
// timed.
void BM_BodyStepFollowersForcesJointHelpers(benchmark::State& state) {
    BodyRig rig;
    for (auto _ : state) rig.Step();
    benchmark::DoNotOptimize(rig.bones[0]->Position());
    // Reports how far the first bone trails its target after the last step: a target at z 1.5 with
    // its bone at z 1.4 gives 0.1. This shows whether the body still follows, which the timing
    // alone cannot.
    state.counters["hipsLag"] = glm::length(rig.targets[0]->Position() - rig.bones[0]->Position());
}
BENCHMARK(BM_BodyStepFollowersForcesJointHelpers);

}  // namespace
