// The playable slice under load: the player template (11 bones chasing the animated base
// character, 10 joint helpers, lifts, five body parts with their inflation handlers, the animator
// and its handlers) running along a road of Start and Straight parts with the road controllers,
// enter triggers and ground colliders, after the first touch.
//
// BM_SliceStep is one frame of exactly one physics step of all that, with the joints loose as they
// are on a plain road; BM_SliceStepLimitedJoints the same with every joint eased to its limited set.
// BM_SliceStepBareBullet/0 and /1 are the same body written straight on Bullet, in the same run,
// against BM_SliceStep and BM_SliceStepLimitedJoints: the ratios are what the game's layers cost.
// Each is read off a slice running with loose or limited joints, through its components: per bone
// the body's pose, mass, drag, angular drag, gravity and collision mode, its collider (sphere or
// capsule, size, centre off the body's origin as a compound child), its lift, and its joint (anchor,
// connected anchor, axes, the bones' turn when it was built and its limits as they are then: a
// point-to-point joint when all are loose, otherwise a cone-twist joint); the gains of the followers;
// gravity; the road parts' surface boxes and enter trigger boxes, laid ahead as it goes and taken
// away 5 s after the base has left a part, as the game's road parts destroy themselves, so both
// worlds hold the same road. Its bones meet the road and the triggers. It replays one recorded
// cycle of the animated targets (as the followers see them, before the step) and the base's axes,
// the base going on forward at the recorded speed; each step is the followers' force and torque,
// the lifts, drag, one 0.02 s step without sub-steps, the poses read back and the trigger contacts
// read off the library's manifolds. Left out: the animator, the road controllers, the trigger
// callbacks and the body parts with their handlers. Every Slice* case runs a fixed number of
// steps and reports hipsLag, the mean distance of the hips from their target over one run cycle
// after the timed loop, and hipsLagMax, the worst in it.
// BM_SliceStepAgainstBareBullet runs both in one process, interleaved: rounds of kRoundSteps
// steps of the game, then of the bare twin, each timed by the thread's CPU clock. It reports the
// ratio of the game's step to the bare one as the median over the rounds (`ratio`) with the
// smallest and largest round (`ratioMin`, `ratioMax`), and each side's median step in µs.
// BM_SliceFrameLoop60fps runs the headless frame loop at 60 frames per second with 50 Hz physics and
// reports how many simulated seconds it gets through per wall second.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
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
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/PhysicsWorld.h"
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

using TolvarGames::GamePlay::Player::Physics::CharacterJointHelper;
using TolvarGames::GamePlay::Player::Physics::LocalConstantForce;
using TolvarGames::GamePlay::Player::Physics::PhysicallyTargetFollowing;
using TolvarGames::GamePlay::Road::PlayerRoadFollower;

constexpr float kRoadPartLength = 20;
constexpr int kSteps = 3000;  // timed steps of every Slice* case
// A road part goes this long after the player has left it (the road controller's release).
constexpr float kPartLifetimeAfterLeaving = 5;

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
        // Joints built (0.45 s), then the first touch, then a second of running. The bones' turns
        // just before the joints are built are the joints' rest poses.
        while (engine_.GetTime().GameTime() < 0.6) {
            if (!JointsBuilt()) KeepJointBuildRotations();
            host_.Step();
        }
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
    void LayRoadPart() { lastPart_ = Place("road/Straight.json", nextPartZ_), nextPartZ_ += kRoadPartLength; }

    engine::Engine& GetEngine() { return engine_; }
    PlayerRoadFollower& Follower() { return *follower_; }
    engine::SceneObject* LastRoadPart() const { return lastPart_; }
    float NextPartZ() const { return nextPartZ_; }
    engine::Quat JointBuildRotation(const engine::Rigidbody& body) const {
        for (const auto& [built, rotation] : jointBuildRotations_)
            if (built == &body) return rotation;
        return engine::Quat(1, 0, 0, 0);
    }
    // How far the hips (the bone without a joint) are from their animated target.
    float HipsLag() const {
        for (PhysicallyTargetFollowing* bone : engine::FindObjectsOfType<PhysicallyTargetFollowing>())
            if (!bone->GetComponent<CharacterJointHelper>())
                return glm::length(bone->targetTransform->Position() - bone->GetTransform()->Position());
        return 0;
    }

private:
    static engine::EngineConfig Config() {
        engine::EngineConfig config = bench::BenchConfig();
        config.contentRoot = PUFFRUN_CONTENT_DIR;
        return config;
    }
    bool JointsBuilt() const {
        const std::vector<CharacterJointHelper*> helpers = engine::FindObjectsOfType<CharacterJointHelper>();
        return !helpers.empty() && std::all_of(helpers.begin(), helpers.end(), [](CharacterJointHelper* helper) {
                   return helper->joint && helper->joint->IsBuilt();
               });
    }
    void KeepJointBuildRotations() {
        jointBuildRotations_.clear();
        for (engine::Rigidbody* body : engine::FindObjectsOfType<engine::Rigidbody>())
            jointBuildRotations_.emplace_back(body, body->GetTransform()->Rotation());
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
    engine::SceneObject* lastPart_ = nullptr;
    float nextPartZ_ = kRoadPartLength;
    std::vector<std::pair<const engine::Rigidbody*, engine::Quat>> jointBuildRotations_;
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

// How far the hips trail their target over one more run cycle, after the timed loop: the mean, and
// the worst (which shows an explosion).
template <class Run>
void ReportHipsLag(benchmark::State& state, Run& run, void (Run::*step)(), float (Run::*lag)() const) {
    float sum = 0, worst = 0;
    constexpr int kCycle = 30;
    for (int i = 0; i < kCycle; ++i) {
        if (run.NeedsRoad()) run.LayRoadPart();
        (run.*step)();
        sum += (run.*lag)();
        worst = std::max(worst, (run.*lag)());
    }
    state.counters["hipsLag"] = sum / kCycle;
    state.counters["hipsLagMax"] = worst;
}

void BM_SliceStep(benchmark::State& state) {
    Slice slice(1.0 / 60.0);
    RunFrames(state, slice, &Slice::PhysicsStep);
    ReportHipsLag(state, slice, &Slice::PhysicsStep, &Slice::HipsLag);
}
BENCHMARK(BM_SliceStep)->Iterations(kSteps);

void BM_SliceStepLimitedJoints(benchmark::State& state) {
    Slice slice(1.0 / 60.0, true);
    RunFrames(state, slice, &Slice::PhysicsStep);
    ReportHipsLag(state, slice, &Slice::PhysicsStep, &Slice::HipsLag);
}
BENCHMARK(BM_SliceStepLimitedJoints)->Iterations(kSteps);

void BM_SliceFrameLoop60fps(benchmark::State& state) {
    Slice slice(1.0 / 60.0);
    const double start = slice.GetEngine().GetTime().GameTime();
    RunFrames(state, slice, &Slice::Frame);
    state.counters["simulatedSecondsPerSecond"] =
        benchmark::Counter(slice.GetEngine().GetTime().GameTime() - start, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SliceFrameLoop60fps)->UseRealTime();

// The slice's body as plain numbers, read off a running slice through its components, and one
// cycle of the bones' animated targets recorded from it.
struct RecordedRun {
    engine::RagdollLayout layout;
    std::vector<engine::RagdollGround> roadPart;  // one Straight part's surface, from its origin
    std::vector<engine::RagdollGround> roadPartTriggers;  // and its trigger boxes
    float nextPartZ = 0;
    size_t hips = 0;
    float positionalPerMass = 0, rotationalPerMass = 0;
    engine::Vec3 baseStart{0};
    std::vector<std::vector<engine::Vec3>> positions;  // per step, per bone; relative to the base
    std::vector<std::vector<engine::Quat>> rotations;
    std::vector<engine::Quat> baseRotations;
    float forwardPerStep = 0;

    static RecordedRun FromSlice(int steps, bool limitedJoints) {
        Slice slice(1.0 / 60.0, limitedJoints);
        RecordedRun run;
        run.layout.gravity = engine::PhysicsWorld::Get().Gravity();
        const std::vector<PhysicallyTargetFollowing*> bones =
            engine::FindObjectsOfType<PhysicallyTargetFollowing>();
        auto boneOf = [&](const engine::Rigidbody* body) {
            for (size_t i = 0; i < bones.size(); ++i)
                if (bones[i]->rb.Get() == body) return static_cast<int>(i);
            return -1;
        };
        for (size_t i = 0; i < bones.size(); ++i) {
            run.layout.bones.push_back(ReadBone(*bones[i], slice, boneOf));
            if (run.layout.bones.back().parent < 0) run.hips = i;
        }
        const float hipsMass = bones[run.hips]->rb->Mass();
        run.positionalPerMass = bones[run.hips]->positionalForce / hipsMass;
        run.rotationalPerMass = bones[run.hips]->rotationalForce / hipsMass;
        // The road is made of boxes; the bare world has nothing else that stands still.
        auto isRoad = [](const engine::Collider* collider) {
            return !collider->IsTrigger() && !collider->AttachedRigidbody() &&
                   collider->Shape().kind == engine::ColliderShape::Kind::Box;
        };
        for (engine::Collider* collider : engine::FindObjectsOfType<engine::Collider>())
            if (isRoad(collider)) run.layout.ground.push_back(ReadGround(*collider, engine::Vec3(0)));
        const engine::Vec3 partOrigin = slice.LastRoadPart()->GetTransform()->Position();
        for (engine::Collider* collider : slice.LastRoadPart()->GetComponentsInChildren<engine::Collider>()) {
            if (isRoad(collider)) run.roadPart.push_back(ReadGround(*collider, partOrigin));
            if (collider->IsTrigger() && collider->Shape().kind == engine::ColliderShape::Kind::Box)
                run.roadPartTriggers.push_back(ReadGround(*collider, partOrigin));
        }
        run.nextPartZ = slice.NextPartZ();

        const engine::Transform& base = *slice.Follower().BaseCharacter();
        run.baseStart = base.Position();
        // Each step's targets as the followers and lifts see them: before the step, since the
        // animation moves them after the followers have pushed.
        for (int step = 0; step < steps; ++step) {
            if (slice.NeedsRoad()) slice.LayRoadPart();
            std::vector<engine::Vec3> positions;
            std::vector<engine::Quat> rotations;
            for (PhysicallyTargetFollowing* bone : bones) {
                positions.push_back(bone->targetTransform->Position() - base.Position());
                rotations.push_back(bone->targetTransform->Rotation());
            }
            run.positions.push_back(std::move(positions));
            run.rotations.push_back(std::move(rotations));
            run.baseRotations.push_back(base.Rotation());
            slice.PhysicsStep();
        }
        run.forwardPerStep = (base.Position().z - run.baseStart.z) / static_cast<float>(steps);
        return run;
    }

private:
    template <class BoneOf>
    static engine::RagdollBone ReadBone(PhysicallyTargetFollowing& follower, Slice& slice, BoneOf boneOf) {
        engine::Rigidbody& body = *follower.rb;
        const engine::Transform& transform = *follower.GetTransform();
        engine::RagdollBone bone;
        bone.position = transform.Position();
        bone.mass = body.Mass();
        bone.rotation = transform.Rotation();
        bone.drag = body.Drag();
        bone.angularDrag = body.AngularDrag();
        bone.useGravity = body.UseGravity();
        bone.continuousCollision = body.CollisionDetection() != engine::CollisionDetectionMode::Discrete;
        for (engine::Collider* collider : follower.GetSceneObject()->GetComponentsInChildren<engine::Collider>()) {
            if (collider->IsTrigger() || collider->AttachedRigidbody() != &body) continue;
            // Sizes after the object's scale, as the world takes them.
            const engine::ColliderShape shape = collider->Shape();
            const engine::Vec3 scale = glm::abs(collider->GetTransform()->LossyScale());
            bone.sphere = shape.kind == engine::ColliderShape::Kind::Sphere;
            bone.direction = shape.direction;
            bone.radius = shape.radius * std::max(scale.x, std::max(scale.y, scale.z));
            bone.height = shape.height * scale[shape.direction];
            bone.centre = glm::inverse(bone.rotation) *
                          (collider->GetTransform()->TransformPoint(collider->Center()) - bone.position);
            break;
        }
        if (auto* lift = follower.GetComponent<LocalConstantForce>(); lift && lift->applyForce)
            bone.liftPerMass = lift->localConstantForce / body.Mass();
        auto* helper = follower.GetComponent<CharacterJointHelper>();
        if (!helper || !helper->joint) return bone;
        const engine::CharacterJoint& joint = *helper->joint;
        bone.parent = boneOf(joint.ConnectedBody());
        bone.joint.anchor = joint.Anchor();
        bone.joint.connectedAnchor = joint.ConnectedAnchor();
        bone.joint.axis = joint.Axis();
        bone.joint.swingAxis = joint.SwingAxis();
        bone.joint.restRotation = glm::inverse(slice.JointBuildRotation(*joint.ConnectedBody())) *
                                  slice.JointBuildRotation(body);
        bone.joint.lowTwistLimit = joint.LowTwistLimit().limit;
        bone.joint.highTwistLimit = joint.HighTwistLimit().limit;
        bone.joint.swing1Limit = joint.Swing1Limit().limit;
        bone.joint.swing2Limit = joint.Swing2Limit().limit;
        return bone;
    }

    static engine::RagdollGround ReadGround(engine::Collider& collider, const engine::Vec3& origin) {
        const engine::Transform& transform = *collider.GetTransform();
        return {transform.TransformPoint(collider.Center()) - origin, transform.Rotation(),
                collider.Shape().size * glm::abs(transform.LossyScale())};
    }
};

// The recorded run replayed on the bare ragdoll, the base going on forward cycle after cycle.
class BareRun {
public:
    explicit BareRun(const RecordedRun& run)
        : run_(run), ragdoll_(run.layout), nextPartZ_(run.nextPartZ),
          positions_(run.layout.bones.size()) {}

    bool NeedsRoad() const { return BasePosition().z > nextPartZ_ - 2 * kRoadPartLength; }
    void LayRoadPart() {
        LaidPart part{nextPartZ_ + kRoadPartLength, {}, {}};
        for (engine::RagdollGround ground : run_.roadPart) {
            ground.centre.z += nextPartZ_;
            part.ground.push_back(ragdoll_.AddGround(ground));
        }
        for (engine::RagdollGround box : run_.roadPartTriggers) {
            box.centre.z += nextPartZ_;
            part.triggers.push_back(ragdoll_.AddTrigger(box));
        }
        parts_.push_back(std::move(part));
        nextPartZ_ += kRoadPartLength;
    }
    size_t RoadParts() const { return parts_.size(); }
    int TriggerContacts() const { return ragdoll_.TriggerContacts(); }
    void Step() {
        // The part left behind longest ago goes, as the game's does.
        const float speed = run_.forwardPerStep / kStep;
        if (!parts_.empty() && BasePosition().z > parts_.front().endZ + kPartLifetimeAfterLeaving * speed) {
            for (size_t ground : parts_.front().ground) ragdoll_.RemoveGround(ground);
            for (size_t trigger : parts_.front().triggers) ragdoll_.RemoveTrigger(trigger);
            parts_.pop_front();
        }
        const size_t frame = step_ % run_.positions.size();
        const engine::Vec3 base = BasePosition();
        for (size_t i = 0; i < positions_.size(); ++i) positions_[i] = base + run_.positions[frame][i];
        ragdoll_.Step(positions_, run_.rotations[frame], kStep, run_.positionalPerMass, run_.rotationalPerMass,
                      run_.baseRotations[frame]);
        ++step_;
    }
    // Against the target the next step pushes toward, as the slice's lag is taken after its frame.
    float HipsLag() const {
        const engine::Vec3 target = BasePosition() + run_.positions[step_ % run_.positions.size()][run_.hips];
        return glm::length(target - ragdoll_.BonePosition(run_.hips));
    }

private:
    static constexpr float kStep = 0.02f;
    engine::Vec3 BasePosition() const {
        return run_.baseStart + engine::Vec3(0, 0, run_.forwardPerStep * static_cast<float>(step_));
    }

    struct LaidPart {
        float endZ;
        std::vector<size_t> ground, triggers;
    };

    const RecordedRun& run_;
    engine::BulletRagdoll ragdoll_;
    std::deque<LaidPart> parts_;  // the parts the bare world holds, oldest first
    float nextPartZ_;
    std::vector<engine::Vec3> positions_;
    uint64_t step_ = 0;
};

// Argument 0: loose joints, to hold against BM_SliceStep; 1: limited, against BM_SliceStepLimitedJoints.
void BM_SliceStepBareBullet(benchmark::State& state) {
    // One cycle of the run clip: 0.6 s at 50 Hz.
    const RecordedRun run = RecordedRun::FromSlice(30, state.range(0) != 0);
    BareRun bare(run);
    for (int i = 0; i < 80; ++i) {
        if (bare.NeedsRoad()) bare.LayRoadPart();
        bare.Step();
    }
    for (auto _ : state) {
        if (bare.NeedsRoad()) {
            state.PauseTiming();
            bare.LayRoadPart();
            state.ResumeTiming();
        }
        bare.Step();
    }
    ReportHipsLag(state, bare, &BareRun::Step, &BareRun::HipsLag);
}
BENCHMARK(BM_SliceStepBareBullet)->Arg(0)->Arg(1)->Iterations(kSteps);

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// The game's step against its bare twin, interleaved round by round in one process.
void BM_SliceStepAgainstBareBullet(benchmark::State& state) {
    constexpr int kRoundSteps = 300;
    const RecordedRun run = RecordedRun::FromSlice(30, false);
    BareRun bare(run);
    for (int i = 0; i < 80; ++i) {
        if (bare.NeedsRoad()) bare.LayRoadPart();
        bare.Step();
    }
    Slice slice(1.0 / 60.0);
    std::vector<double> game, bareSteps, ratios;
    int contacts = 0;
    for (auto _ : state) {
        double gameSeconds = 0, bareSeconds = 0;
        for (int i = 0; i < kRoundSteps; ++i) {
            if (slice.NeedsRoad()) slice.LayRoadPart();
            const double start = ThreadSeconds();
            slice.PhysicsStep();
            gameSeconds += ThreadSeconds() - start;
        }
        for (int i = 0; i < kRoundSteps; ++i) {
            if (bare.NeedsRoad()) bare.LayRoadPart();
            const double start = ThreadSeconds();
            bare.Step();
            bareSeconds += ThreadSeconds() - start;
            contacts += bare.TriggerContacts();
        }
        game.push_back(gameSeconds / kRoundSteps);
        bareSteps.push_back(bareSeconds / kRoundSteps);
        ratios.push_back(gameSeconds / bareSeconds);
    }
    state.counters["ratio"] = Median(ratios);
    state.counters["ratioMin"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratioMax"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["gameStepUs"] = 1e6 * Median(game);
    state.counters["bareStepUs"] = 1e6 * Median(bareSteps);
    state.counters["gameColliders"] = static_cast<double>(engine::PhysicsWorld::Get().ColliderCount());
    state.counters["bareRoadParts"] = static_cast<double>(bare.RoadParts());
    state.counters["bareTriggerContacts"] = contacts;
}
BENCHMARK(BM_SliceStepAgainstBareBullet)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
