#pragma once
// The small rig player of PlayerRigFixture on road parts built in code, straight along +z: a root
// with the spline and a "Controller" child with the spline follower and a movement controller of
// the test's choice. The player's physical character is its core bone, level with the base.
#include <string>

#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "framework/events/EventManager.h"
#include "framework/events/PlayerEvents.h"
#include "tests/gameplay/body/PlayerRigFixture.h"

namespace sectiontest {

using bodytest::PlayerRigTest;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

template <class C>
struct Section {
    SceneObject* root = nullptr;
    engine::SplineFollower* marker = nullptr;
    C* controller = nullptr;
};

class SectionTest : public PlayerRigTest {
protected:
    void SetUp() override {
        PlayerRigTest::SetUp();
        BuildPlayer();
    }

    template <class C>
    Section<C> MakeSection(const std::string& name, Vec3 start = Vec3(0), float length = 20,
                           Vec2 leftRight = Vec2(-2, 2)) {
        SceneObject* root = SceneObject::Create(name);
        root->SetActive(false);
        root->GetTransform()->SetPosition(start);
        root->AddComponent<engine::Spline>()->SetPoints({Vec3(0), Vec3(0, 0, length)});
        SceneObject* controllerObject = SceneObject::Create("Controller", root);
        engine::SplineFollower* marker = controllerObject->AddComponent<engine::SplineFollower>();
        marker->follow = false;
        C* controller = controllerObject->AddComponent<C>();
        controller->leftRightOffset = leftRight;
        root->SetActive(true);
        return {root, marker, controller};
    }

    static void Drag(float dx) {
        engine::PointerEventData data;
        data.delta = Vec2(dx, 0);
        TolvarGames::Events::EventManager::Send(TolvarGames::Events::InputEvent::Create(data));
    }
    engine::Transform* Base() const { return follower->BaseCharacter(); }
    template <class C>
    static float Sideways(const Section<C>& part, const engine::Transform& base) {
        return part.marker->GetTransform()->InverseTransformPoint(base.Position()).x;
    }
};

}  // namespace sectiontest
