// The game's camera templates: found by their tags, the level camera following the tagged player,
// and a main-world point shown at the same screen spot on a canvas of the UI camera.
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "gameplay/body/PlayerController.h"
#include "tests/cameras/CamerasFixture.h"

using camerastest::CamerasTest;
using camerastest::Near;
using engine::Vec3;

namespace {

class CameraContentTest : public CamerasTest {
protected:
    std::filesystem::path ContentRoot() const override { return PUFFRUN_CONTENT_DIR; }
    engine::SceneObject* Place(const char* path) {
        return engine->Instantiate(*engine->Content().Load<engine::Template>(path));
    }
};

TEST_F(CameraContentTest, TheTemplatesMakeTaggedCamerasAndTheLevelCameraFollowsThePlayer) {
    engine::SceneObject* main = Place("cameras/MainCamera.json");
    engine::SceneObject* ui = Place("cameras/UICamera.json");
    EXPECT_EQ(Cameras()->MainCamera(), main->GetComponent<engine::Camera>());
    EXPECT_EQ(Cameras()->UICamera(), ui->GetComponent<engine::Camera>());
    EXPECT_FALSE(ui->GetComponent<engine::Camera>()->drawScene);

    // The player arrives with the level, after the camera.
    PhysicsStep(2);
    auto* player = engine::SceneObject::Create("Player");
    player->SetTag("Player");
    player->AddComponent<TolvarGames::GamePlay::Player::PlayerController>();
    auto* controller = main->GetComponent<TolvarGames::Cameras::LevelCameraController>();
    ASSERT_NE(controller, nullptr);
    for (int i = 0; i < 300; ++i) {
        player->GetTransform()->SetPosition(Vec3(0, 0, 0.1f * static_cast<float>(i)));
        PhysicsStep();
    }
    // Running straight ahead at a steady pace, the camera trails a little behind its offset on z.
    const Vec3 local = player->GetTransform()->InverseTransformPoint(main->GetTransform()->Position());
    EXPECT_NEAR(local.x, controller->positionOffset.x, 1e-3f);
    EXPECT_NEAR(local.y, controller->positionOffset.y, 1e-3f);
    EXPECT_LT(local.z, controller->positionOffset.z);
    EXPECT_GT(local.z, controller->positionOffset.z - 1);
    EXPECT_GT(glm::dot(main->GetTransform()->Forward(), Vec3(0, 0, 1)), 0.9f) << "looking down the road";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CameraContentTest, AConvertedPointSitsOnTheUICanvasWhereTheMainCameraShowsTheWorldPoint) {
    engine::SceneObject* main = Place("cameras/MainCamera.json");
    Place("cameras/UICamera.json");
    auto* canvasObject = engine::SceneObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(Cameras()->UICamera());
    canvas->SetPlaneDistance(100);
    Frame();

    engine::Camera* mainCamera = main->GetComponent<engine::Camera>();
    for (Vec3 world : {Vec3(0, 0, 5), Vec3(2, 1, 12), Vec3(-3, 0, 30)}) {
        const Vec3 uiWorld = Cameras()->FromMainWorldPointToUIWorldPoint(world);
        EXPECT_THAT(canvas->WorldToScreenPoint(uiWorld), Near(mainCamera->WorldToScreenPoint(world), 1e-2f));
    }
}

}  // namespace
