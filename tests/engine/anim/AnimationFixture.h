#pragma once
// A fresh engine over a content folder the test writes (clips and controllers), with the animation
// types registered, and a Fader test component whose `alpha` is an animatable property.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/AnimatableProperties.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorUpdater.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/TypeRegistration.h"
#include "engine/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace animtest {

class Fader : public engine::Component {
public:
    float alpha = 1;
};

class AnimationTest : public testsupport::ScratchContentTest {
protected:
    void SetUp() override {
        std::filesystem::create_directories(ContentRoot() / "anim");
        EngineTest::SetUp();
        engine::RegisterAnimationTypes();
        engine::RegisterType<Fader>("Tests.Fader");
        engine::AnimatableProperties::Register<Fader>("alpha",
                                                      [](Fader& fader, float value) { fader.alpha = value; });
    }
    // A clip that holds the arm at x and the fader at alpha for `length` seconds.
    void Pose(const std::string& path, float x, float alpha, float length = 1, bool loop = true) {
        std::string xs = std::to_string(x), as = std::to_string(alpha), ls = std::to_string(length);
        Write(path, R"({"type": "Engine.AnimationClip", "fields": {"length": )" + ls + R"(, "loop": )" +
                        (loop ? "true" : "false") + R"(,
            "positionCurves": [{"path": "Body/Arm", "keys": [{"time": 0, "value": [)" +
                        xs + R"(, 0, 0]}]}],
            "floatCurves": [{"path": "Body", "component": "Tests.Fader", "property": "alpha",
                             "keys": [{"time": 0, "value": )" +
                        as + R"(}]}]}})");
    }
    // An animated rig: Rig (the animator) / Body (a fader) / Arm.
    engine::Animator* Rig(const std::string& controller) {
        engine::SceneObject* rig = engine::SceneObject::Create("Rig");
        engine::SceneObject* body = engine::SceneObject::Create("Body", rig);
        fader = body->AddComponent<Fader>();
        arm = engine::SceneObject::Create("Arm", body)->GetTransform();
        auto* animator = rig->AddComponent<engine::Animator>();
        animator->SetController(engine->Content().Load<engine::AnimatorController>(controller));
        return animator;
    }

    Fader* fader = nullptr;
    engine::Transform* arm = nullptr;
};

}  // namespace animtest
