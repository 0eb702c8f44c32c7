#pragma once
// The smallest road a behaviour needs, built in code: a player (root with PlayerController and
// PlayerRoadFollower, a "Base" and a "Physical" child the test moves by hand) and road parts laid
// straight along +z (root with the spline, a "Controller" child with the spline follower and the
// road controller). Physics steps are 0.02 s.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/EngineTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "framework/events/EventManager.h"
#include "framework/events/PlayerEvents.h"
#include "gameplay/GameplayTypes.h"
#include "gameplay/body/PlayerController.h"
#include "gameplay/road/DefaultPlayerRoadMovementController.h"
#include "gameplay/road/PlayerRoadFollower.h"
#include "tests/support/EngineFixture.h"

namespace roadtest {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using TolvarGames::Events::EventManager;
using TolvarGames::GamePlay::Player::PlayerController;
using TolvarGames::GamePlay::Road::DefaultPlayerRoadMovementController;
using TolvarGames::GamePlay::Road::PlayerRoadFollower;

struct TestPlayer {
    SceneObject* root = nullptr;
    PlayerRoadFollower* follower = nullptr;
    PlayerController* controller = nullptr;
    engine::Transform* base = nullptr;
    engine::Transform* physical = nullptr;
};

struct TestRoadPart {
    SceneObject* root = nullptr;
    engine::SplineFollower* marker = nullptr;
    DefaultPlayerRoadMovementController* controller = nullptr;
};

// Counts the events a test cares about, registered for the whole test.
struct EventCounter {
    int firstInputs = 0;
    void OnFirstInput(const TolvarGames::Events::FirstInputEvent&) { ++firstInputs; }
};

class RoadTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterEngineTypes();
        TolvarGames::GamePlay::RegisterGameplayTypes();
        EventManager::RegisterHandler(&events, &EventCounter::OnFirstInput);
    }

    TestPlayer MakePlayer(Vec3 at = Vec3(0)) {
        TestPlayer player;
        player.root = SceneObject::Create("Player");
        player.root->SetActive(false);
        player.controller = player.root->AddComponent<PlayerController>();
        player.follower = player.root->AddComponent<PlayerRoadFollower>();
        player.base = SceneObject::Create("Base", player.root)->GetTransform();
        player.physical = SceneObject::Create("Physical", player.root)->GetTransform();
        player.follower->baseCharacter = player.base;
        player.follower->physicalCharacter = player.physical;
        player.root->SetActive(true);
        player.base->SetPosition(at);
        player.physical->SetPosition(at);
        return player;
    }

    // A straight part of `length` from `start` along +z, its marker at rest until steered.
    TestRoadPart MakeRoadPart(const std::string& name, Vec3 start, float length = 20, bool isFirst = false,
                              Vec2 leftRight = Vec2(-2, 2)) {
        TestRoadPart part;
        part.root = SceneObject::Create(name);
        part.root->SetActive(false);
        part.root->GetTransform()->SetPosition(start);
        part.root->AddComponent<engine::Spline>()->SetPoints({Vec3(0), Vec3(0, 0, length)});
        SceneObject* controllerObject = SceneObject::Create("Controller", part.root);
        part.marker = controllerObject->AddComponent<engine::SplineFollower>();
        part.marker->follow = false;
        part.controller = controllerObject->AddComponent<DefaultPlayerRoadMovementController>();
        part.controller->isFirstRoadPart = isFirst;
        part.controller->leftRightOffset = leftRight;
        part.root->SetActive(true);
        return part;
    }

    // A pointer notification as the input listener forwards it.
    static void Drag(float dx, float dy = 0) {
        engine::PointerEventData data;
        data.delta = Vec2(dx, dy);
        EventManager::Send(TolvarGames::Events::InputEvent::Create(data));
    }

    // The base character's offset across the part's road frame.
    static float Sideways(const TestPlayer& player, const TestRoadPart& part) {
        return part.marker->GetTransform()->InverseTransformPoint(player.base->Position()).x;
    }

    EventCounter events;
};

}  // namespace roadtest
