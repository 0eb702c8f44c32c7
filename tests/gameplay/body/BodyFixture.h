#pragma once
// Physics at 0.02 s steps with the gameplay types registered, bones built in code: a bone is a ball
// with a rigid body (gravity off unless asked) and a bare transform as its animated target.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/events/EventManager.h"
#include "framework/events/PlayerEvents.h"
#include "gameplay/GameplayTypes.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace bodytest {

using engine::Quat;
using engine::Rigidbody;
using engine::SceneObject;
using engine::Vec3;

class BodyTest : public physicstest::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        TolvarGames::GamePlay::RegisterGameplayTypes();
    }
    engine::Transform* Target(const std::string& name, Vec3 position, Quat rotation = Quat(1, 0, 0, 0)) {
        engine::Transform* target = Object(name, position)->GetTransform();
        target->SetRotation(rotation);
        return target;
    }
};

// Counts PlayerReadyEvent for as long as it lives.
struct PlayerEventCounter {
    PlayerEventCounter() {
        TolvarGames::Events::EventManager::RegisterHandler(this, &PlayerEventCounter::OnReady);
    }
    ~PlayerEventCounter() {
        TolvarGames::Events::EventManager::UnregisterHandler(this, &PlayerEventCounter::OnReady);
    }
    PlayerEventCounter(const PlayerEventCounter&) = delete;
    PlayerEventCounter& operator=(const PlayerEventCounter&) = delete;
    void OnReady(const TolvarGames::Events::PlayerReadyEvent&) { ++ready; }
    int ready = 0;
};

}  // namespace bodytest
