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

class AnimationTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("puffrun-anim-" + std::to_string(::getpid()) + "-" + std::to_string(next_++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "anim");
        EngineTest::SetUp();
        engine::RegisterAnimationTypes();
        engine::RegisterType<Fader>("Tests.Fader");
        engine::AnimatableProperties::Register<Fader>("alpha",
                                                      [](Fader& fader, float value) { fader.alpha = value; });
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    std::filesystem::path ContentRoot() const override { return root_; }

    void Write(const std::string& path, const std::string& text) { std::ofstream(root_ / path) << text; }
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

private:
    std::filesystem::path root_;
    static inline int next_ = 0;
};

}  // namespace animtest
