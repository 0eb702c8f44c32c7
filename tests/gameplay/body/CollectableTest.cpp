// Items on the road: touched by a body collider they inflate once, buzz, shrink and go.
#include "audio/vibration/VibrationSystem.h"
#include "engine/haptics/HapticPattern.h"
#include "engine/tween/TweenEngine.h"
#include "framework/Tolvar.h"
#include "gameplay/body/Collectable.h"
#include "tests/gameplay/body/PlayerRigFixture.h"

namespace bodytest {
namespace {

using TolvarGames::GamePlay::Collectables::Collectable;
using TolvarGames::GamePlay::Player::Body::BodyPart;

// Each test builds a player rig, drops trigger items near its bones and advances the physics by
// hand, then reads inflation rates, haptic counts and item state. A touch is handled inside a
// physics step, so an item can still be configured after it is created. The tests follow one item
// from touch to destruction, then cover the vibration system's lifetime, several items in one
// step, and an item disabled halfway.
class CollectableTest : public PlayerRigTest {
protected:
    void SetUp() override {
        PlayerRigTest::SetUp();
        BuildPlayer();
    }
    // An item with a trigger ball of `radius` at `position`.
    Collectable* Item(BodyPart part, Vec3 position, float radius = 0.3f, float value = 2) {
        // The part and value are assigned after the component is added, so they must be in place
        // before the first PhysicsStep, when a touch reads them.
        SceneObject* object = Object("Item", position);
        auto* trigger = object->AddComponent<engine::SphereCollider>();
        trigger->SetRadius(radius);
        trigger->SetTrigger(true);
        auto* item = object->AddComponent<Collectable>();
        item->bodyPart = part;
        item->inflationValue = value;
        return item;
    }
};

TEST_F(CollectableTest, ATouchInflatesOnceThenTheItemShrinksAndGoes) {
    // Wide enough to reach the core's and the left arm's bones (x = 0 and 1) in the same step.
    Collectable* item = Item(BodyPart::LeftLeg, Vec3(0.5f, 1, 0), 0.6f, 3);
    // The raw pointer dangles once the item destroys itself; the Ref turns false instead, so only
    // it may be tested at the end.
    engine::Ref<Collectable> ref(item);
    engine::Transform* transform = item->GetTransform();
    PhysicsStep();
    // The rate goes to the item's own bodyPart, not to the bones that touched it; counting both
    // colliders would give 6.
    EXPECT_FLOAT_EQ(body->leftLeg->GetInflationRate(), 3) << "two colliders, one count";
    EXPECT_FALSE(item->canEnter);
    EXPECT_EQ(HapticCount(engine::HapticPattern::MediumImpact), 1);
    EXPECT_EQ(item->GetComponent<engine::Collider>(), nullptr) << "nothing else can touch it";

    PhysicsStep(4);  // 0.08 s: shrinking
    ASSERT_TRUE(ref);
    EXPECT_TRUE(engine->Service<engine::TweenEngine>().IsTweening(engine::TweenId(transform)));
    EXPECT_LT(transform->LocalScale().x, 1);
    PhysicsStep(5);  // 0.2 s: the wait began a frame after the touch
    EXPECT_TRUE(ref);
    // This is step 1 + 4 + 5 + 1 = 11: the item outlives the tenth and is gone after this one.
    PhysicsStep();
    EXPECT_FALSE(ref) << "destroyed 0.15 + 0.02 s after the frame that followed the touch";
    EXPECT_FLOAT_EQ(body->leftLeg->GetInflationRate(), 3);
}

TEST_F(CollectableTest, AVibrationSystemDestroyedWithoutTolvarIsMadeAnewForTheNextTouch) {
    using TolvarGames::AudioSystems::Vibration::VibrationSystem;
    auto* vibration = TolvarGames::Core::Tolvar::GetSystem<VibrationSystem>();
    engine->DestroyImmediate(vibration->GetSceneObject());  // no Tolvar: it stays registered
    Item(BodyPart::Core, Vec3(0, 1, 0));
    PhysicsStep();
    EXPECT_FLOAT_EQ(body->core->GetInflationRate(), 2);
    EXPECT_EQ(HapticCount(engine::HapticPattern::MediumImpact), 1);
    EXPECT_NE(TolvarGames::Core::Tolvar::FindSystem<VibrationSystem>(), nullptr);
}

TEST_F(CollectableTest, AnItemMakesTheVibrationSystemWithTheLevelNotAtTheFirstTouch) {
    using TolvarGames::AudioSystems::Vibration::VibrationSystem;
    // FindSystem only looks, whereas GetSystem would create the system and spoil the check.
    ASSERT_EQ(TolvarGames::Core::Tolvar::FindSystem<VibrationSystem>(), nullptr);
    // At y = 5 the item is out of the bones' reach, and no step runs, so no touch can be involved.
    Item(BodyPart::Core, Vec3(0, 5, 0));
    EXPECT_NE(TolvarGames::Core::Tolvar::FindSystem<VibrationSystem>(), nullptr);
}

TEST_F(CollectableTest, TwoItemsInOneStepEachCountAndOnlyBodiesCollect) {
    Item(BodyPart::Core, Vec3(0, 1, 0));
    Item(BodyPart::All, Vec3(2, 1, 0), 0.3f, 1);
    Collectable* untouched = Item(BodyPart::Core, Vec3(0, 5, 0));
    Ball("Stranger", Vec3(0, 5, 0), 1, false);  // a body outside the player
    PhysicsStep();
    // The core gets 2 from its own item plus 1 from the All item, which also gives the right arm
    // its 1.
    EXPECT_FLOAT_EQ(body->core->GetInflationRate(), 3);
    EXPECT_FLOAT_EQ(body->rightArm->GetInflationRate(), 1);
    EXPECT_TRUE(untouched->canEnter);
}

TEST_F(CollectableTest, DisablingAShrinkingItemStopsItsShrinkAndKeepsIt) {
    Collectable* item = Item(BodyPart::Core, Vec3(0, 1, 0));
    engine::Ref<Collectable> ref(item);
    PhysicsStep(3);
    item->GetSceneObject()->SetActive(false);
    // Checked before another step, so the tween has to stop within SetActive itself.
    EXPECT_FALSE(engine->Service<engine::TweenEngine>().IsTweening(engine::TweenId(item->GetTransform())));
    // Together with the 3 steps before, this goes well past the 11 an undisturbed item lasts.
    PhysicsStep(20);
    EXPECT_TRUE(ref) << "the routine that destroys it was stopped";
}

}  // namespace
}  // namespace bodytest
