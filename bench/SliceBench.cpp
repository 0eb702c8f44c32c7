// The playable slice under load: the player template (11 bones chasing the animated base
// character, 10 joint helpers, lifts, five body parts with their inflation handlers, the animator
// and its handlers) running along a road of Start and Straight parts with the road controllers,
// enter triggers and ground colliders, after the first touch.
//
// BM_SliceStep is one frame of exactly one physics step of all that, with the joints loose as they
// are on a plain road; BM_SliceStepLimitedJoints the same with every joint eased to its limited set.
// BM_SliceStepBareBullet/0 and /1 step the same bones (masses, capsule sizes, the followers' force
// and torque toward the same animated targets, loose or limited cone-twist joints) written straight
// on Bullet, in the same run: the ratios are what the game's layers cost. The bare ragdoll differs
// where it cannot follow the rig: its bones turn about their capsule centres with the joints at the
// capsule tops, it has one set of limits for every joint, and it has no road under it, no lifts, no
// drag and no layer that keeps the bones from touching each other.
// BM_SliceFrameLoop60fps runs the headless frame loop at 60 frames per second with 50 Hz physics and
// reports how many simulated seconds it gets through per wall second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/BenchEngine.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/EngineTypes.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/host/HeadlessHost.h"
#include "engine/physics/BulletRagdoll.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RagdollLayout.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "framework/events/EventManager.h"
#include "framework/events/PlayerEvents.h"
#include "gameplay/GameplayTypes.h"
#include "gameplay/body/CharacterJointHelper.h"
#include "gameplay/body/PhysicallyTargetFollowing.h"
#include "gameplay/road/PlayerRoadFollower.h"

namespace {

using TolvarGames::GamePlay::Player::Physics::CharacterJointHelper;
using TolvarGames::GamePlay::Player::Physics::PhysicallyTargetFollowing;
using TolvarGames::GamePlay::Road::PlayerRoadFollower;

constexpr float kRoadPartLength = 20;

// The player on the road, running. Road parts are laid ahead as it goes (the game destroys those
// behind), so a benchmark may run as long as it likes.
class Slice {
public:
    // With `limitedJoints` every joint is eased to its limited set, as a limit trigger in a level does;
    // otherwise the joints stay loose (ball joints), as they are on a plain road.
    explicit Slice(double frameSeconds, bool limitedJoints = false)
        : engine_(Config()), host_(engine_, frameSeconds) {
        engine::RegisterEngineTypes();
        TolvarGames::GamePlay::RegisterGameplayTypes();
        engine_.LoadProjectSettings();
        Place("road/Start.json", 0);
        for (int i = 0; i < 2; ++i) LayRoadPart();
        player_ = Place("player/Player.json", 0);
        follower_ = player_->GetComponent<PlayerRoadFollower>();
        // Joints built (0.45 s), then the first touch, then a second of running.
        while (engine_.GetTime().GameTime() < 0.6) host_.Step();
        TolvarGames::Events::EventManager::Send(
            TolvarGames::Events::InputEvent::Create(engine::PointerEventData{}));
        if (limitedJoints)
            for (CharacterJointHelper* helper : engine::FindObjectsOfType<CharacterJointHelper>())
                helper->SetLimits();
        // The limit routine takes 80 physics steps.
        while (engine_.GetTime().GameTime() < 2.4) Frame();
    }

    // One host frame.
    void Frame() { host_.Step(); }
    // One frame of exactly one physics step.
    void PhysicsStep() { engine_.RunFrame(engine_.GetTime().PhysicsStepSecondsExact()); }
    // Whether the road ahead is getting short; laying a part is level loading, not running.
    bool NeedsRoad() const {
        return follower_->BaseCharacter()->Position().z > nextPartZ_ - 2 * kRoadPartLength;
    }
    void LayRoadPart() { Place("road/Straight.json", nextPartZ_), nextPartZ_ += kRoadPartLength; }

    engine::Engine& GetEngine() { return engine_; }
    PlayerRoadFollower& Follower() { return *follower_; }

private:
    static engine::EngineConfig Config() {
        engine::EngineConfig config = bench::BenchConfig();
        config.contentRoot = PUFFRUN_CONTENT_DIR;
        return config;
    }
    engine::SceneObject* Place(const char* file, float z) {
        engine::SceneObject* object = engine_.Instantiate(*engine_.Content().Load<engine::Template>(file));
        object->GetTransform()->SetPosition(engine::Vec3(0, 0, z));
        return object;
    }

    engine::Engine engine_;
    engine::HeadlessHost host_;
    engine::SceneObject* player_ = nullptr;
    PlayerRoadFollower* follower_ = nullptr;
    float nextPartZ_ = kRoadPartLength;
};

void RunFrames(benchmark::State& state, Slice& slice, void (Slice::*frame)()) {
    for (auto _ : state) {
        if (slice.NeedsRoad()) {
            state.PauseTiming();
            slice.LayRoadPart();
            state.ResumeTiming();
        }
        (slice.*frame)();
    }
}

void BM_SliceStep(benchmark::State& state) {
    Slice slice(1.0 / 60.0);
    RunFrames(state, slice, &Slice::PhysicsStep);
}
BENCHMARK(BM_SliceStep);

void BM_SliceStepLimitedJoints(benchmark::State& state) {
    Slice slice(1.0 / 60.0, true);
    RunFrames(state, slice, &Slice::PhysicsStep);
}
BENCHMARK(BM_SliceStepLimitedJoints);

void BM_SliceFrameLoop60fps(benchmark::State& state) {
    Slice slice(1.0 / 60.0);
    const double start = slice.GetEngine().GetTime().GameTime();
    RunFrames(state, slice, &Slice::Frame);
    state.counters["simulatedSecondsPerSecond"] =
        benchmark::Counter(slice.GetEngine().GetTime().GameTime() - start, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SliceFrameLoop60fps)->UseRealTime();

// The slice's bones as plain numbers, and one cycle of their animated targets recorded from a
// running slice, moved to where each bone's capsule centre is (the bare bones turn about it).
struct RecordedRun {
    engine::RagdollLayout layout;
    std::vector<std::vector<engine::Vec3>> positions;  // per step, per bone; relative to the base
    std::vector<std::vector<engine::Quat>> rotations;
    float forwardPerStep = 0;

    // `limitedJoints`: the bare joints take the rig's limited sets on average (the bare ragdoll has
    // one set for all); otherwise the loose limits the slice runs with on a plain road.
    static RecordedRun FromSlice(int steps, bool limitedJoints) {
        Slice slice(1.0 / 60.0);
        RecordedRun run;
        std::vector<PhysicallyTargetFollowing*> bones =
            engine::FindObjectsOfType<PhysicallyTargetFollowing>();
        std::vector<engine::Vec3> centres;
        for (PhysicallyTargetFollowing* bone : bones) {
            engine::SceneObject* object = bone->GetSceneObject();
            engine::RagdollBone layoutBone{};
            if (auto* capsule = object->GetComponent<engine::CapsuleCollider>()) {
                centres.push_back(capsule->Center());
                layoutBone.radius = capsule->Radius();
                layoutBone.height = capsule->Height();
            } else {
                auto* sphere = object->GetComponent<engine::SphereCollider>();
                centres.push_back(sphere->Center());
                layoutBone.radius = sphere->Radius();
                layoutBone.height = 2 * sphere->Radius();
            }
            layoutBone.mass = object->GetComponent<engine::Rigidbody>()->Mass();
            layoutBone.position = bone->GetTransform()->TransformPoint(centres.back());
            layoutBone.parent = -1;
            if (auto* helper = object->GetComponent<CharacterJointHelper>())
                for (size_t i = 0; i < bones.size(); ++i)
                    if (bones[i]->GetComponent<engine::Rigidbody>() == helper->connectedBody.Get())
                        layoutBone.parent = static_cast<int>(i);
            run.layout.bones.push_back(layoutBone);
        }
        // The bare joints are cone-twist joints with one set of limits: the rig's limited sets on average.
        float twist = 0, swing = 0;
        const std::vector<CharacterJointHelper*> helpers = engine::FindObjectsOfType<CharacterJointHelper>();
        for (CharacterJointHelper* helper : helpers) {
            twist += (helper->highTwistLimit - helper->lowTwistLimit) / 2;
            swing += (helper->swing1Limit + helper->swing2Limit) / 2;
        }
        run.layout.twistLimit =
            limitedJoints ? twist / static_cast<float>(helpers.size()) : CharacterJointHelper::kLooseLimit;
        run.layout.swingLimit =
            limitedJoints ? swing / static_cast<float>(helpers.size()) : CharacterJointHelper::kLooseLimit;
        const engine::Transform& base = *slice.Follower().BaseCharacter();
        const float startZ = base.Position().z;
        for (int step = 0; step < steps; ++step) {
            slice.PhysicsStep();
            std::vector<engine::Vec3> positions;
            std::vector<engine::Quat> rotations;
            for (size_t i = 0; i < bones.size(); ++i) {
                const engine::Transform& target = *bones[i]->targetTransform;
                positions.push_back(target.TransformPoint(centres[i]) - base.Position());
                rotations.push_back(target.Rotation());
            }
            run.positions.push_back(std::move(positions));
            run.rotations.push_back(std::move(rotations));
        }
        run.forwardPerStep = (base.Position().z - startZ) / static_cast<float>(steps);
        return run;
    }
};

// Argument 0: loose joints, to hold against BM_SliceStep; 1: limited, against BM_SliceStepLimitedJoints.
void BM_SliceStepBareBullet(benchmark::State& state) {
    // One cycle of the run clip: 0.6 s at 50 Hz.
    const RecordedRun run = RecordedRun::FromSlice(30, state.range(0) != 0);
    engine::BulletRagdoll ragdoll(run.layout);
    constexpr float kStep = 0.02f;
    std::vector<engine::Vec3> positions(run.layout.bones.size());
    uint64_t step = 0;
    auto advance = [&] {
        const size_t frame = step % run.positions.size();
        const engine::Vec3 base(0, 0, run.forwardPerStep * static_cast<float>(++step));
        for (size_t i = 0; i < positions.size(); ++i) positions[i] = base + run.positions[frame][i];
        ragdoll.Step(positions, run.rotations[frame], kStep, 550, 70);
    };
    for (int i = 0; i < 80; ++i) advance();
    for (auto _ : state) advance();
    benchmark::DoNotOptimize(ragdoll.BonePosition(0));
    state.counters["hipsLag"] = glm::length(positions[0] - ragdoll.BonePosition(0));
}
BENCHMARK(BM_SliceStepBareBullet)->Arg(0)->Arg(1);

}  // namespace
