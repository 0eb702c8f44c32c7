/*
 * Runs tests against real components wired together in code, with recorded haptics as the place to
 * read feedback. SetUp prepares the registered types, the haptics and the game states, while a
 * test calls BuildPlayer itself, and everything that reads the player or its parts needs that call
 * first. Objects are assembled while inactive and switched on once their references are set, so
 * nothing wakes half wired. Rates can be given in two ways: BuildPlayer sends them through the
 * parts as an item would, while SetRates writes them straight into the fields.
 */
#pragma once
// A small player built in code, shaped as the game's rig is: Player (PlayerController,
// PlayerRoadFollower) / Base (animator with the ten parameters, animation handler) with one target
// per part, and Physical (BodyController) with one ball bone per part (Core at x = 0, then
// LeftArm, RightArm, LeftLeg, RightLeg a metre apart), each bone its part's follower. The game state system runs with its six states, and haptics are recorded.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentDatabase.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RecordingHapticsBackend.h"
#include "flow/FlowTypes.h"
#include "flow/states/GameStateSystem.h"
#include "framework/FrameworkTypes.h"
#include "framework/Tolvar.h"
#include "gameplay/body/BaseCharacterAnimationHandler.h"
#include "gameplay/body/BodyController.h"
#include "gameplay/body/PhysicallyTargetFollowing.h"
#include "gameplay/body/PlayerController.h"
#include "gameplay/road/PlayerRoadFollower.h"
#include "tests/flow/FlowFixture.h"
#include "tests/gameplay/body/BodyFixture.h"

namespace bodytest {

using TolvarGames::GamePlay::Player::BaseCharacterAnimationHandler;
using TolvarGames::GamePlay::Player::PlayerController;
using TolvarGames::GamePlay::Player::Body::BaseBodyPart;
using TolvarGames::GamePlay::Player::Body::BodyController;
using TolvarGames::GamePlay::Player::Physics::PhysicallyTargetFollowing;

class PlayerRigTest : public BodyTest {
protected:
    void SetUp() override {
        BodyTest::SetUp();
        TolvarGames::Core::RegisterFrameworkTypes();
        TolvarGames::GameStates::RegisterFlowTypes();
        engine::RegisterAnimationTypes();
        // The service takes ownership of the backend. The pointer kept here only borrows it, to
        // read the recorded requests.
        haptics = &engine->Service<engine::Haptics>().SetBackend(std::make_unique<engine::RecordingHapticsBackend>());
        PlaceStates();
    }

    void PlaceStates() {
        using namespace TolvarGames::GameStates;
        auto* object = SceneObject::Create("GameStateSystem");
        // Kept inactive until the states are assigned, so that the system does not wake with an
        // empty list.
        object->SetActive(false);
        auto* system = object->AddComponent<GameStateSystem>();
        system->gameStates = testsupport::GameStates();
        object->SetActive(true);
        states = system;
    }

    // Builds the player; parts start at `rate` (their minimum stays 0).
    void BuildPlayer(float rate = 0) {
        // The file must exist before the Load below. It has one state and no transitions, so tests
        // read the animator's parameters and not its poses.
        Write("Base.ctrl.json", R"({"type": "Engine.AnimatorController", "fields": {"parameters": [
            {"name": "Running", "type": "Bool"}, {"name": "BarMove", "type": "Bool"},
            {"name": "BarRightHand", "type": "Bool"}, {"name": "BarLeftHand", "type": "Bool"},
            {"name": "BarFail", "type": "Bool"}, {"name": "StairMove", "type": "Bool"},
            {"name": "StairRightLeg", "type": "Bool"}, {"name": "StairLeftLeg", "type": "Bool"},
            {"name": "StairFail", "type": "Bool"}, {"name": "Win", "type": "Bool"}],
            "states": [{"name": "Idle"}]}})");
        SceneObject* root = SceneObject::Create("Player");
        // Everything built under the inactive root stays asleep too, which lets the parts,
        // followers and targets be linked in any convenient order.
        root->SetActive(false);
        player = root->AddComponent<PlayerController>();
        follower = root->AddComponent<TolvarGames::GamePlay::Road::PlayerRoadFollower>();
        SceneObject* base = Object("Base", Vec3(0, 1, 0), root);
        animator = base->AddComponent<engine::Animator>();
        animator->SetController(engine->Content().Load<engine::AnimatorController>("Base.ctrl.json"));
        base->AddComponent<BaseCharacterAnimationHandler>();
        follower->baseCharacter = base->GetTransform();

        SceneObject* physical = Object("Physical", Vec3(0), root);
        body = physical->AddComponent<BodyController>();
        // The order of these five calls sets the positions: AddPart counts up from x = 0, so the
        // core lands at 0 and the right leg at 4. Tests place their trigger zones by these
        // numbers.
        body->core = AddPart<TolvarGames::GamePlay::Player::Body::Core>("Core", physical, base);
        body->leftArm = AddPart<TolvarGames::GamePlay::Player::Body::LeftArm>("LeftArm", physical, base);
        body->rightArm = AddPart<TolvarGames::GamePlay::Player::Body::RightArm>("RightArm", physical, base);
        body->leftLeg = AddPart<TolvarGames::GamePlay::Player::Body::LeftLeg>("LeftLeg", physical, base);
        body->rightLeg = AddPart<TolvarGames::GamePlay::Player::Body::RightLeg>("RightLeg", physical, base);
        // Relies on AddPart naming each bone after its part with "Bone" added, and on the core
        // having been added already.
        follower->physicalCharacter = physical->FindChild("CoreBone")->GetTransform();
        root->SetActive(true);
        // Start every part at `rate` the way an item would, before any test counting begins.
        if (rate > 0)
            for (BaseBodyPart* part : Parts()) part->OnCollectBodyPart(rate);
        // Collecting the starting rates may have recorded requests, so the counts begin at zero
        // from here.
        haptics->requests.clear();
    }

    // The order matters: SetRates pairs its arguments with this list by index.
    std::vector<BaseBodyPart*> Parts() const {
        return {body->core.Get(), body->leftArm.Get(), body->rightArm.Get(), body->leftLeg.Get(), body->rightLeg.Get()};
    }
    // Keyed by object name, such as "LeftArm", so that a failed comparison names the part.
    std::map<std::string, float> Rates() const {
        std::map<std::string, float> rates;
        for (BaseBodyPart* part : Parts()) rates[part->Name()] = part->GetInflationRate();
        return rates;
    }
    // Writes the fields directly, so nothing is clamped and no inflation handler is told. A test
    // can start a part at an exact rate, such as 6.5, without any side effects.
    void SetRates(float core, float leftArm, float rightArm, float leftLeg, float rightLeg) {
        const float rates[] = {core, leftArm, rightArm, leftLeg, rightLeg};
        auto parts = Parts();
        for (size_t i = 0; i < parts.size(); ++i) parts[i]->inflationRate = rates[i];
    }
    // Reads the follower's flag and not the state of its body, which turns kinematic only at the
    // next physics step. AddPart gives each part exactly one follower, so the front one is enough.
    bool DirectFollow(const BaseBodyPart* part) const { return part->targetFollower.front()->directFollow; }
    // Each match adds 1, as a comparison counts as 0 or 1. The total covers everything since
    // BuildPlayer cleared the list.
    int HapticCount(engine::HapticPattern pattern) const {
        int count = 0;
        for (const auto& request : haptics->requests) count += request.pattern == pattern;
        return count;
    }

    // This and the next three pointers are null until BuildPlayer has run, while states and
    // haptics are set in SetUp.
    PlayerController* player = nullptr;
    TolvarGames::GamePlay::Road::PlayerRoadFollower* follower = nullptr;
    engine::Animator* animator = nullptr;
    BodyController* body = nullptr;
    TolvarGames::GameStates::GameStateSystem* states = nullptr;
    engine::RecordingHapticsBackend* haptics = nullptr;

private:
    // Never reset, so a second BuildPlayer in the same test would place its bones from x = 5 on.
    int partCount_ = 0;

    // Makes three objects for a part: a target under the base, a bone under the physical body that
    // chases it, and the part itself. The part sits beside its bone and not on it, so
    // targetFollower is its link to the bone.
    template <class Part>
    Part* AddPart(const std::string& name, SceneObject* physical, SceneObject* base) {
        // Bones a metre apart, so that they never touch one another.
        const Vec3 position(static_cast<float>(partCount_++), 1, 0);
        engine::Transform* target = Object(name + "Target", position, base)->GetTransform();
        SceneObject* bone = Object(name + "Bone", position, physical);
        bone->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        // Without gravity a bone stays at its target instead of sagging below it, which keeps
        // positions predictable.
        bone->AddComponent<Rigidbody>()->SetUseGravity(false);
        auto* boneFollower = bone->AddComponent<PhysicallyTargetFollowing>();
        boneFollower->targetTransform = target;
        auto* part = Object(name, Vec3(0), physical)->AddComponent<Part>();
        part->targetFollower.emplace_back(boneFollower);
        return part;
    }
};

}  // namespace bodytest
