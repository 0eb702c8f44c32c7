#pragma once
// The player template on a straight road from the game's own content, headless: Start.json and a
// few Straight.json parts laid end to end along +z, the player at the start. A run waits for the
// joint helpers' PlayerReadyEvent, touches once as the input listener would, and then watches
// every frame what the body does: follow speed, lag, how far bones stray from their targets, how
// low they sink, how far the joints come apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/content/EngineTypes.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/host/HeadlessHost.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/spline/SplineFollower.h"
#include "framework/events/EventManager.h"
#include "framework/events/PlayerEvents.h"
#include "gameplay/GameplayTypes.h"
#include "gameplay/body/BaseBodyPart.h"
#include "gameplay/body/PhysicallyTargetFollowing.h"
#include "gameplay/road/BaseRoadMovementController.h"
#include "gameplay/road/PlayerRoadFollower.h"
#include "tests/support/EngineFixture.h"

namespace rigtest {

using engine::SceneObject;
using engine::Vec3;
using TolvarGames::Events::EventManager;
using TolvarGames::GamePlay::Player::Physics::PhysicallyTargetFollowing;
using TolvarGames::GamePlay::Road::BaseRoadMovementController;
using TolvarGames::GamePlay::Road::PlayerRoadFollower;

// What a run did, worst cases over every frame after the first touch.
struct RunRecord {
    int frames = 0;
    double meanFollowSpeed = 0;
    float minFollowSpeed = std::numeric_limits<float>::max();
    float maxLag = 0;             // forward lag of the physical hips behind the base character
    float maxTargetDistance = 0;  // any bone from its animated target
    float minClearance = 1e9f;    // the collider centre above the road, in units of its radius
    float maxJointGap = 0;        // between the two anchors of any joint
    bool finite = true;
    float distance = 0;  // the base character's travel along the road
};

class RigTest : public testsupport::EngineTest {
protected:
    std::filesystem::path ContentRoot() const override { return PUFFRUN_CONTENT_DIR; }

    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterEngineTypes();
        TolvarGames::GamePlay::RegisterGameplayTypes();
        engine->LoadProjectSettings();
        EventManager::RegisterHandler(this, &RigTest::OnPlayerReady);
    }
    void TearDown() override {
        EventManager::UnregisterHandler(this, &RigTest::OnPlayerReady);
        EngineTest::TearDown();
    }

    void UseFrameRate(double framesPerSecond) {
        host = std::make_unique<engine::HeadlessHost>(*engine, 1.0 / framesPerSecond);
    }

    SceneObject* Place(const std::string& file, Vec3 at) {
        SceneObject* object = engine->Instantiate(*engine->Content().Load<engine::Template>(file));
        object->GetTransform()->SetPosition(at);
        return object;
    }
    // The start part and `straights` straight parts: 20 m each.
    void BuildStraightRoad(int straights) {
        Place("road/Start.json", Vec3(0));
        for (int i = 1; i <= straights; ++i) Place("road/Straight.json", Vec3(0, 0, 20.0f * i));
    }
    SceneObject* SpawnPlayer() {
        player = Place("player/Player.json", Vec3(0));
        follower = player->GetComponent<PlayerRoadFollower>();
        return player;
    }

    // Frames until the joints are built, then one touch; false if the body never got ready.
    bool StartRunning(double timeoutSeconds = 2) {
        const double until = engine->GetTime().GameTime() + timeoutSeconds;
        while (readyEvents == 0 && engine->GetTime().GameTime() < until) Frame();
        if (readyEvents == 0) return false;
        EventManager::Send(TolvarGames::Events::InputEvent::Create(engine::PointerEventData{}));
        return true;
    }

    engine::SplineFollower* CurrentMarker() const {
        auto* controller =
            dynamic_cast<BaseRoadMovementController*>(follower->CurrentRoadMovementController());
        return controller ? controller->splineFollower() : nullptr;
    }

    // Runs `seconds` of frames; the worst cases count from `settleSeconds` on (the lag and speed
    // need a moment after the start), the body's integrity from the first frame.
    RunRecord Run(double seconds, double settleSeconds = 1.0) {
        RunRecord record;
        const double start = engine->GetTime().GameTime();
        const float startZ = follower->BaseCharacter()->Position().z;
        double speedSum = 0;
        int speedFrames = 0;
        engine::SplineFollower* lastMarker = nullptr;
        double handedOverAt = 0;
        while (engine->GetTime().GameTime() - start < seconds) {
            Frame();
            ++record.frames;
            Observe(record);
            engine::SplineFollower* marker = CurrentMarker();
            // A new controller sets its marker's speed at its first physics step.
            if (marker != lastMarker) handedOverAt = engine->GetTime().PhysicsTime();
            lastMarker = marker;
            if (!marker || engine->GetTime().PhysicsTime() <= handedOverAt ||
                engine->GetTime().GameTime() - start < settleSeconds)
                continue;
            speedSum += marker->FollowSpeed();
            ++speedFrames;
            record.minFollowSpeed = std::min(record.minFollowSpeed, marker->FollowSpeed());
            const engine::Transform& frame = *marker->GetTransform();
            const float lag = frame.InverseTransformPoint(follower->BaseCharacter()->Position()).z -
                              frame.InverseTransformPoint(follower->PhysicalCharacter()->Position()).z;
            record.maxLag = std::max(record.maxLag, lag);
        }
        record.meanFollowSpeed = speedFrames ? speedSum / speedFrames : 0;
        record.distance = follower->BaseCharacter()->Position().z - startZ;
        return record;
    }

    void Observe(RunRecord& record) const {
        for (PhysicallyTargetFollowing* bone : engine::FindObjectsOfType<PhysicallyTargetFollowing>()) {
            const Vec3 position = bone->GetTransform()->Position();
            if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
                record.finite = false;
            record.maxTargetDistance =
                std::max(record.maxTargetDistance, glm::length(bone->targetTransform->Position() - position));
            record.minClearance = std::min(record.minClearance, Clearance(*bone->GetSceneObject()));
        }
        for (engine::CharacterJoint* joint : engine::FindObjectsOfType<engine::CharacterJoint>()) {
            if (!joint->IsBuilt() || !joint->ConnectedBody()) continue;
            const Vec3 own = joint->GetTransform()->TransformPoint(joint->Anchor());
            const Vec3 connected =
                joint->ConnectedBody()->GetTransform()->TransformPoint(joint->ConnectedAnchor());
            record.maxJointGap = std::max(record.maxJointGap, glm::length(own - connected));
        }
    }

    // Height of the bone's collider centre above the flat road (y = 0), in radii: below 0 the bone
    // has sunk into the road by more than its radius.
    static float Clearance(const SceneObject& bone) {
        if (auto* sphere = bone.GetComponent<engine::SphereCollider>())
            return bone.GetTransform()->TransformPoint(sphere->Center()).y / sphere->Radius();
        if (auto* capsule = bone.GetComponent<engine::CapsuleCollider>()) {
            // The lower end of the capsule's core segment: the lowest sphere centre.
            const engine::Transform& t = *bone.GetTransform();
            const float half = std::max(capsule->Height() * 0.5f - capsule->Radius(), 0.0f);
            const Vec3 a = t.TransformPoint(capsule->Center() + Vec3(0, half, 0));
            const Vec3 b = t.TransformPoint(capsule->Center() - Vec3(0, half, 0));
            return std::min(a.y, b.y) / capsule->Radius();
        }
        return 1e9f;
    }

    // The part of that type in the player's body.
    TolvarGames::GamePlay::Player::Body::BaseBodyPart* Part(
        TolvarGames::GamePlay::Player::Body::BodyPart type) const {
        for (auto* part : engine::FindObjectsOfType<TolvarGames::GamePlay::Player::Body::BaseBodyPart>())
            if (part->GetBodyPartType() == type) return part;
        return nullptr;
    }

    void OnPlayerReady(const TolvarGames::Events::PlayerReadyEvent&) { ++readyEvents; }

    SceneObject* player = nullptr;
    PlayerRoadFollower* follower = nullptr;
    int readyEvents = 0;
};

}  // namespace rigtest
