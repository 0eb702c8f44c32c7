#pragma once
// A fresh engine over a content folder of the test's own (project.json with layer names, and a
// physics.json when the test writes one), with the physics types registered, and helpers that
// build bodies and colliders in code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

namespace physicstest {

// Records the trigger callbacks it receives as "Enter:Other" etc. into a shared list, prefixed with
// its own object's name: "Zone Enter:Ball".
class TriggerRecorder : public engine::Component {
public:
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    void OnTriggerEnter(engine::Collider& other) override { Note("Enter", other); }
    void OnTriggerStay(engine::Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("Exit", other); }

private:
    void Note(const char* what, engine::Collider& other) {
        Calls().push_back(Name() + " " + what + ":" + other.Name());
    }
};

class PhysicsTest : public testsupport::ScratchContentTest {
protected:
    void SetUp() override {
        Write("project.json",
              R"({"physicsStepSeconds": 0.02, "layers": ["Default", "Player", "Bones", "Triggers"]})");
        EngineTest::SetUp();
        engine->LoadProjectSettings();
        engine::RegisterPhysicsTypes();
        TriggerRecorder::Calls().clear();
    }
    engine::SceneObject* Object(const std::string& name, engine::Vec3 position = engine::Vec3(0),
                                engine::SceneObject* parent = nullptr) {
        engine::SceneObject* object =
            parent ? engine::SceneObject::Create(name, parent) : engine::SceneObject::Create(name);
        object->GetTransform()->SetPosition(position);
        return object;
    }
    // A ball with a rigid body: radius 0.5 and mass 1 unless told otherwise.
    engine::Rigidbody* Ball(const std::string& name, engine::Vec3 position, float mass = 1,
                            bool gravity = true) {
        engine::SceneObject* object = Object(name, position);
        object->AddComponent<engine::SphereCollider>();
        auto* body = object->AddComponent<engine::Rigidbody>();
        body->SetMass(mass);
        body->SetUseGravity(gravity);
        return body;
    }
    engine::BoxCollider* Box(const std::string& name, engine::Vec3 position, engine::Vec3 size,
                             bool trigger = false) {
        auto* box = Object(name, position)->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        return box;
    }
    engine::PhysicsWorld& World() { return engine->Service<engine::PhysicsWorld>(); }
    const std::vector<std::string>& Calls() const { return TriggerRecorder::Calls(); }
};

}  // namespace physicstest
