#pragma once
// A fresh engine with the framework, gameplay and camera types, a portrait screen, and helpers that
// build tagged cameras and a level camera rig in code.
#include <string>

#include "cameras/CameraManager.h"
#include "cameras/CameraSystem.h"
#include "cameras/CameraTypes.h"
#include "cameras/LevelCameraController.h"
#include "engine/content/EngineTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "gameplay/GameplayTypes.h"
#include "tests/framework/FrameworkFixture.h"

namespace camerastest {

using engine::Quat;
using engine::Vec3;

inline Quat Euler(float x, float y, float z) {
    return Quat(glm::radians(Vec3(x, y, z)));
}

class CamerasTest : public testsupport::FrameworkTest {
protected:
    void RegisterTypes() override {
        FrameworkTest::RegisterTypes();
        engine::RegisterEngineTypes();
        TolvarGames::GamePlay::RegisterGameplayTypes();
        TolvarGames::Cameras::RegisterCameraTypes();
    }
    void SetUp() override {
        FrameworkTest::SetUp();
        engine->GetApplication().SetScreenSize(540, 960);
    }

    engine::Camera* TaggedCamera(const std::string& name, const std::string& tag, Vec3 position = Vec3(0),
                                 Quat rotation = Quat(1, 0, 0, 0)) {
        auto* object = engine::SceneObject::Create(name);
        object->SetTag(tag);
        object->GetTransform()->SetPositionAndRotation(position, rotation);
        return object->AddComponent<engine::Camera>();
    }
    TolvarGames::Cameras::CameraSystem* Cameras() {
        return TolvarGames::Core::Tolvar::GetSystem<TolvarGames::Cameras::CameraSystem>();
    }
};

// A main camera, a target turned and scaled off the world axes, and a rig holding the camera
// manager and the level camera controller, set up before they come up.
class LevelCameraTest : public CamerasTest {
protected:
    void SetUp() override {
        CamerasTest::SetUp();
        mainCamera = TaggedCamera("MainCamera", "MAINCamera", Vec3(50, 50, 50));
        target = engine::SceneObject::Create("Target")->GetTransform();
        target->SetPositionAndRotation(Vec3(3, 1, 10), Euler(0, 90, 0));
        target->SetLocalScale(Vec3(2, 2, 2));
    }

    TolvarGames::Cameras::LevelCameraController* Rig(Vec3 smoothness, bool withManager = true) {
        auto* rig = engine::SceneObject::Create("CameraRig");
        rig->SetActive(false);
        if (withManager) manager = rig->AddComponent<TolvarGames::Cameras::CameraManager>();
        auto* controller = rig->AddComponent<TolvarGames::Cameras::LevelCameraController>();
        controller->targetTransform = target;
        controller->positionOffset = kOffset;
        controller->lookAtTargetOffset = kLook;
        controller->smoothness = smoothness;
        rig->SetActive(true);
        return controller;
    }
    // The camera's position in the target's frame.
    Vec3 CameraInTarget() const { return target->InverseTransformPoint(CameraTr()->Position()); }
    engine::Transform* CameraTr() const { return mainCamera->GetTransform(); }
    // A frame with no physics step: first-frame callbacks only.
    void FirstFrameOnly() { engine->RunFrame(0); }

    static constexpr Vec3 kOffset{0, 3, -6};
    static constexpr Vec3 kLook{0, 1, 4};

    engine::Camera* mainCamera = nullptr;
    engine::Transform* target = nullptr;
    TolvarGames::Cameras::CameraManager* manager = nullptr;
};

MATCHER_P2(Near, expected, tolerance, "") {
    return glm::length(arg - expected) <= tolerance;
}

}  // namespace camerastest
