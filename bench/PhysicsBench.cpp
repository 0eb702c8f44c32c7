// The active ragdoll under load: 11 capsule bones and 10 character joints chasing moving targets
// with a positional force and a torque, stepped at 50 Hz. The same ragdoll runs through our
// components and straight on Bullet in the same binary, so the two medians give the layer's
// overhead; a third case adds 11 collider radius changes per step (inflation).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "bench/BenchEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletRagdoll.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RagdollLayout.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kPositionalPerMass = 550;
constexpr float kRotationalPerMass = 70;

// Where the animated character's bones are at step n: running to and fro with a sway and a turn.
void Targets(const engine::RagdollLayout& layout, uint64_t step, std::vector<engine::Vec3>& positions,
             std::vector<engine::Quat>& rotations) {
    float t = static_cast<float>(step) * kStep;
    positions.resize(layout.bones.size());
    rotations.resize(layout.bones.size());
    engine::Quat turn = glm::angleAxis(0.3f * std::sin(t), engine::Vec3(0, 1, 0));
    for (size_t i = 0; i < layout.bones.size(); ++i) {
        positions[i] =
            layout.bones[i].position + engine::Vec3(0.05f * std::sin(3 * t + i), 0, 3 * std::sin(0.5f * t));
        rotations[i] = turn;
    }
}

// The follower of the game's active ragdoll, reduced to its physics-step work.
struct Chaser : engine::Component {
    engine::Rigidbody* body = nullptr;
    const engine::Vec3* targetPosition = nullptr;
    const engine::Quat* targetRotation = nullptr;
    void OnPhysicsStep() override {
        engine::Transform* own = GetTransform();
        engine::Vec3 position = own->Position();
        float positional = kPositionalPerMass * body->Mass();
        engine::Vec3 force = (*targetPosition - position) * positional;
        float cap = 1.5f * positional;
        if (glm::dot(force, force) > cap * cap) force = glm::normalize(force) * cap;
        body->AddForceAtPosition(force, position);
        engine::Quat q = *targetRotation * glm::inverse(own->Rotation());
        body->AddTorque(engine::Vec3(q.x, q.y, q.z) * (kRotationalPerMass * body->Mass()));
    }
};

struct ComponentRagdoll {
    engine::RagdollLayout layout = engine::RagdollLayout::Humanoid();
    std::vector<engine::Vec3> positions;
    std::vector<engine::Quat> rotations;
    std::vector<engine::CapsuleCollider*> capsules;
    uint64_t step = 0;

    // Bones nested as in a rig (hips > spine > head and arms, hips > legs).
    ComponentRagdoll() {
        Targets(layout, 0, positions, rotations);
        std::vector<engine::SceneObject*> bones;
        std::vector<engine::Rigidbody*> bodies;
        for (size_t i = 0; i < layout.bones.size(); ++i) {
            const engine::RagdollBone& bone = layout.bones[i];
            engine::SceneObject* object =
                bone.parent < 0 ? engine::SceneObject::Create("Bone" + std::to_string(i))
                                : engine::SceneObject::Create("Bone" + std::to_string(i), bones[bone.parent]);
            object->GetTransform()->SetPosition(bone.position);
            auto* capsule = object->AddComponent<engine::CapsuleCollider>();
            capsule->SetRadius(bone.radius);
            capsule->SetHeight(bone.height);
            auto* body = object->AddComponent<engine::Rigidbody>();
            body->SetMass(bone.mass);
            body->SetAngularDrag(0);
            auto* chaser = object->AddComponent<Chaser>();
            chaser->body = body;
            chaser->targetPosition = &positions[i];
            chaser->targetRotation = &rotations[i];
            bones.push_back(object);
            bodies.push_back(body);
            capsules.push_back(capsule);
        }
        for (size_t i = 0; i < layout.bones.size(); ++i) {
            const engine::RagdollBone& bone = layout.bones[i];
            if (bone.parent < 0) continue;
            auto* joint = bones[i]->AddComponent<engine::CharacterJoint>();
            joint->SetConnectedBody(bodies[bone.parent]);
            joint->SetAnchor(engine::Vec3(0, bone.height * 0.5f, 0));
            joint->SetAxis(engine::Vec3(0, 1, 0));
            joint->SetSwingAxis(engine::Vec3(1, 0, 0));
            joint->SetLowTwistLimit({-layout.twistLimit, 0, 0});
            joint->SetHighTwistLimit({layout.twistLimit, 0, 0});
            joint->SetSwing1Limit({layout.swingLimit, 0, 0});
            joint->SetSwing2Limit({layout.swingLimit, 0, 0});
        }
    }
    void NextTargets() { Targets(layout, ++step, positions, rotations); }
};

struct BenchEngine {
    engine::Engine engine;
    static engine::EngineConfig Config() { return bench::BenchConfig(true); }
    BenchEngine() : engine(Config()) {
        engine.LoadProjectSettings();
        engine::RegisterPhysicsTypes();
    }
};

// One physics step through the whole frame loop: the chasers' OnPhysicsStep, the simulation, the
// write-back into the nested bone transforms.
void BM_RagdollStepComponents(benchmark::State& state) {
    BenchEngine bench;
    ComponentRagdoll ragdoll;
    for (int i = 0; i < 50; ++i) ragdoll.NextTargets(), bench.engine.RunFrame(kStep);
    for (auto _ : state) {
        ragdoll.NextTargets();
        bench.engine.RunFrame(kStep);
    }
    benchmark::DoNotOptimize(ragdoll.capsules[0]->GetTransform()->Position());
    auto* world = bench.engine.FindService<engine::PhysicsWorld>();
    state.counters["bodies"] = world ? static_cast<double>(world->BodyCount()) : 0;
    // How far the hips lag behind their target: a sanity check that the chase works.
    state.counters["hipsLag"] =
        glm::length(ragdoll.positions[0] - ragdoll.capsules[0]->GetTransform()->Position());
}
BENCHMARK(BM_RagdollStepComponents);

// The same with 11 radii changed every step, as inflation does.
void BM_RagdollStepComponentsWithRadiusChanges(benchmark::State& state) {
    BenchEngine bench;
    ComponentRagdoll ragdoll;
    for (int i = 0; i < 50; ++i) ragdoll.NextTargets(), bench.engine.RunFrame(kStep);
    float grow = 0;
    for (auto _ : state) {
        ragdoll.NextTargets();
        grow = grow > 1 ? 0 : grow + 0.01f;
        for (size_t i = 0; i < ragdoll.capsules.size(); ++i)
            ragdoll.capsules[i]->SetRadius(ragdoll.layout.bones[i].radius * (1 + 0.3f * grow));
        bench.engine.RunFrame(kStep);
    }
}
BENCHMARK(BM_RagdollStepComponentsWithRadiusChanges);

// The same calls with unchanged radii: the bookkeeping alone, without the change in the contacts.
void BM_RagdollStepComponentsWithSameRadii(benchmark::State& state) {
    BenchEngine bench;
    ComponentRagdoll ragdoll;
    for (int i = 0; i < 50; ++i) ragdoll.NextTargets(), bench.engine.RunFrame(kStep);
    for (auto _ : state) {
        ragdoll.NextTargets();
        for (size_t i = 0; i < ragdoll.capsules.size(); ++i)
            ragdoll.capsules[i]->SetRadius(ragdoll.layout.bones[i].radius);
        bench.engine.RunFrame(kStep);
    }
}
BENCHMARK(BM_RagdollStepComponentsWithSameRadii);

// Only the 11 radius changes, without stepping.
void BM_ElevenRadiusChanges(benchmark::State& state) {
    BenchEngine bench;
    ComponentRagdoll ragdoll;
    bench.engine.RunFrame(kStep);
    float grow = 0;
    for (auto _ : state) {
        grow = grow > 1 ? 0 : grow + 0.01f;
        for (size_t i = 0; i < ragdoll.capsules.size(); ++i)
            ragdoll.capsules[i]->SetRadius(ragdoll.layout.bones[i].radius * (1 + 0.3f * grow));
    }
}
BENCHMARK(BM_ElevenRadiusChanges);

// The same bodies, joints, forces and read-back written straight on Bullet.
void BM_RagdollStepBareBullet(benchmark::State& state) {
    engine::RagdollLayout layout = engine::RagdollLayout::Humanoid();
    engine::BulletRagdoll ragdoll(layout);
    std::vector<engine::Vec3> positions;
    std::vector<engine::Quat> rotations;
    uint64_t step = 0;
    for (int i = 0; i < 50; ++i) {
        Targets(layout, ++step, positions, rotations);
        ragdoll.Step(positions, rotations, kStep, kPositionalPerMass, kRotationalPerMass);
    }
    for (auto _ : state) {
        Targets(layout, ++step, positions, rotations);
        ragdoll.Step(positions, rotations, kStep, kPositionalPerMass, kRotationalPerMass);
    }
    benchmark::DoNotOptimize(ragdoll.BonePosition(0));
    state.counters["hipsLag"] = glm::length(positions[0] - ragdoll.BonePosition(0));
}
BENCHMARK(BM_RagdollStepBareBullet);

}  // namespace
