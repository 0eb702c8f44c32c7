// The camera system: cameras by tag and refreshed after destruction, main-world points in the UI
// world, the shake that puts the camera back.
#include "engine/tween/TweenEngine.h"
#include "tests/cameras/CamerasFixture.h"

using camerastest::CamerasTest;
using camerastest::Euler;
using camerastest::Near;
using engine::Vec3;

namespace {

// Exercises the camera system in three ways: finding the main and UI cameras by tag, carrying a
// point from the main camera's world into the UI camera's, and shaking a camera. The fixture
// builds tagged cameras in code and Cameras() fetches the system, whose remembered cameras must
// stay valid as scene objects come and go. Shakes are judged after a set number of frames, so
// their durations and the frame counts have to be changed together.
TEST_F(CamerasTest, CamerasAreFoundByTagAndFoundAgainOnceDestroyed) {
    TaggedCamera("Untagged", "Untagged");
    // Reading both while neither tag exists matters for what follows: the later lookups must
    // succeed although these came back null.
    EXPECT_EQ(Cameras()->MainCamera(), nullptr);
    EXPECT_EQ(Cameras()->UICamera(), nullptr);

    engine::Camera* first = TaggedCamera("Main", "MAINCamera");
    engine::Camera* ui = TaggedCamera("UI", "UICamera");
    EXPECT_EQ(Cameras()->MainCamera(), first) << "a missing camera is looked up again on every read";
    EXPECT_EQ(Cameras()->UICamera(), ui);

    engine::Camera* second = TaggedCamera("NextMain", "MAINCamera");
    EXPECT_EQ(Cameras()->MainCamera(), first) << "a live camera is kept";
    engine::DestroyImmediate(first->GetSceneObject());
    EXPECT_EQ(Cameras()->MainCamera(), second);
    engine::DestroyImmediate(second->GetSceneObject());
    EXPECT_EQ(Cameras()->MainCamera(), nullptr);
    EXPECT_EQ(Cameras()->UICamera(), ui);
}

TEST_F(CamerasTest, AMainWorldPointLandsInTheUIWorldWhereTheMainCameraShowsIt) {
    engine::Camera* main = TaggedCamera("Main", "MAINCamera", Vec3(2, 8, -10), Euler(30, 10, 0));
    engine::Camera* ui = TaggedCamera("UI", "UICamera", Vec3(0, 0, -2000));
    ui->fieldOfView = 40;  // other lens: the screen point, not the world offset, must carry over

    for (Vec3 world : {Vec3(2, 0, 5), Vec3(-4, 3, 20), Vec3(6, -1, 40)}) {
        const Vec3 onScreen = main->WorldToScreenPoint(world);
        const Vec3 uiWorld = Cameras()->FromMainWorldPointToUIWorldPoint(world);
        // Near measures the length of the whole difference, so the third component has to match
        // along with the two screen coordinates.
        EXPECT_THAT(ui->WorldToScreenPoint(uiWorld), Near(onScreen, 1e-2f));
        // For the first point the offset from the main camera is (0, -8, 15), which is 17 long, so
        // the result must lie between 13.6 and 20.4 from the UI camera.
        EXPECT_NEAR(glm::length(uiWorld - ui->GetTransform()->Position()) /
                        glm::length(world - main->GetTransform()->Position()),
                    1.0f, 0.2f)
            << "about as far from the UI camera as from the main one";
    }
}

TEST_F(CamerasTest, WithoutBothCamerasAPointIsReturnedAsItIs) {
    TaggedCamera("Main", "MAINCamera", Vec3(0, 5, -5));
    EXPECT_EQ(Cameras()->FromMainWorldPointToUIWorldPoint(Vec3(1, 2, 3)), Vec3(1, 2, 3));
    EXPECT_TRUE(Errors().empty());
}

class ShakeTest : public CamerasTest {
protected:
    void SetUp() override {
        CamerasTest::SetUp();
        main = TaggedCamera("Main", "MAINCamera", home, Euler(20, 0, 0));
    }
    bool Shaking() { return engine->Service<engine::TweenEngine>().IsTweening(main->GetTransform()); }
    engine::Transform* Tr() { return main->GetTransform(); }

    const Vec3 home{1, 6, -8};
    engine::Camera* main = nullptr;
};

TEST_F(ShakeTest, TheMainCameraShakesAndEndsExactlyWhereItStarted) {
    Cameras()->Shake(nullptr, 0.5f, 1, 10, 90, true);
    // At 1/60 s a frame, this is 0.1 s into the 0.5 s shake; the 30 frames below bring it to 0.6
    // s, past the end.
    Frame(6);
    EXPECT_TRUE(Shaking());
    EXPECT_GT(glm::length(Tr()->Position() - home), 1e-3f) << "the camera moves while shaking";
    Frame(30);
    EXPECT_FALSE(Shaking());
    EXPECT_EQ(Tr()->Position(), home);
    EXPECT_EQ(Tr()->Rotation(), Euler(20, 0, 0));
}

TEST_F(ShakeTest, ANewShakeCompletesTheRunningOneFirstAndRemembersTheCameraAnew) {
    Cameras()->Shake(nullptr, 1, 2, 10, 90, false);
    Frame(10);
    ASSERT_GT(glm::length(Tr()->Position() - home), 1e-3f);
    Cameras()->Shake(nullptr, 0.3f, 1, 10, 90, true);
    // No frame runs between the second call and this check, so the running shake is completed
    // inside Shake itself.
    EXPECT_EQ(Tr()->Position(), home) << "the first shake's completion put the camera back";
    // Kill returns how many tweens it ended, and ending the new one here keeps it from moving the
    // camera after the position is set by hand.
    EXPECT_EQ(engine->Service<engine::TweenEngine>().Kill(Tr()), 1) << "only the new shake runs";

    // Moved by hand after a shake: the next shake returns to the new place.
    Tr()->SetPosition(Vec3(9, 9, 9));
    Cameras()->Shake(nullptr, 0.2f, 1, 10, 90, true);
    Frame(20);
    EXPECT_EQ(Tr()->Position(), Vec3(9, 9, 9));
}

TEST_F(ShakeTest, AGivenCameraShakesInsteadAndWithoutAnyCameraNothingHappens) {
    engine::Camera* other = TaggedCamera("UI", "UICamera", Vec3(0, 0, -100));
    Cameras()->Shake(other, 0.5f, 1, 10, 90, true);
    EXPECT_TRUE(engine->Service<engine::TweenEngine>().IsTweening(other->GetTransform()));
    EXPECT_FALSE(Shaking());

    engine::DestroyImmediate(main->GetSceneObject());
    engine::DestroyImmediate(other->GetSceneObject());
    // Counted after both cameras are gone, so anything the first shake left behind is already in
    // the baseline.
    const int before = engine->Service<engine::TweenEngine>().TweenCount();
    Cameras()->Shake(nullptr, 0.5f, 1, 10, 90, true);
    EXPECT_EQ(engine->Service<engine::TweenEngine>().TweenCount(), before);
    // 40 frames are about 0.67 s, so the 0.5 s of the first shake run out here although its camera
    // was destroyed midway.
    Frame(40);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
