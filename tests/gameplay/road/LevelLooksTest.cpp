// A level's looks take over the sky, light, ground, road and water while the level is there, and
// the scene gets its own back when the level goes.
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "gameplay/road/LevelLooks.h"
#include "gameplay/road/RoadSurface.h"
#include "tests/gameplay/road/RoadFixture.h"

namespace roadtest {
namespace {

using engine::Rgba;
using TolvarGames::GamePlay::Road::LevelLooks;
using TolvarGames::GamePlay::Road::RoadSurface;

// Builds a small scene by hand, switches on a level carrying a LevelLooks inside it, and compares
// the scene's colours before, during and after. SetUp has to make the camera, render settings,
// light and ground before any level exists, because it ends by saving their colours in `scene`,
// the state the test expects back once the level is destroyed. Surface supplies the level's road
// parts, and Now reads the live colours in the same order as the saved ones.
class LevelLooksTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        SceneObject* cameraObject = SceneObject::Create("MainCamera");
        // The tag here and the ground's name below come from LevelLooks' own constants, so this
        // scene keeps matching the code under test if either changes.
        cameraObject->SetTag(LevelLooks::kCameraTag);
        camera = cameraObject->AddComponent<engine::Camera>();
        settings = SceneObject::Create("Lighting")->AddComponent<engine::RenderSettings>();
        sun = SceneObject::Create("Sun")->AddComponent<engine::Light>();
        SceneObject* backdrop = SceneObject::Create(LevelLooks::kGroundName);
        backdrop->AddComponent<engine::MeshFilter>();
        ground = backdrop->AddComponent<engine::MeshRenderer>();
        // Taken last, once all the objects exist. The order must follow the members of Colours:
        // they share one type, so a swapped pair would still compile.
        scene = {camera->clearColour, settings->fogColour, settings->ambient, sun->colour, ground->material.colour};
    }

    // A road part's surface under `parent`, glowing like lava or not.
    static engine::MeshRenderer* Surface(SceneObject* parent, bool lava) {
        SceneObject* part = SceneObject::Create(lava ? "Lava" : "Road", parent);
        // Kept inactive while it is put together, so the spline has its points and the renderer
        // its colour and glow before the part is switched on.
        part->SetActive(false);
        part->AddComponent<engine::Spline>()->SetPoints({Vec3(0), Vec3(0, 0, 10)});
        SceneObject* surface = SceneObject::Create("Surface", part);
        surface->AddComponent<engine::MeshFilter>();
        auto* renderer = surface->AddComponent<engine::MeshRenderer>();
        // Road and lava start from the same grey, which differs from the level's road colour, so
        // the colour alone shows which of them was repainted.
        renderer->material.colour = Rgba(0.5f, 0.5f, 0.5f, 1);
        renderer->material.emissive = lava;
        surface->AddComponent<RoadSurface>();
        part->SetActive(true);
        return renderer;
    }

    struct Colours {
        Rgba clear, fog, ambient, sun, ground;
        // Exact comparison without a tolerance: a restored colour has to equal the saved one to
        // the last bit.
        bool operator==(const Colours&) const = default;
    };
    Colours Now() const {
        return {camera->clearColour, settings->fogColour, settings->ambient, sun->colour, ground->material.colour};
    }

    engine::Camera* camera = nullptr;
    engine::RenderSettings* settings = nullptr;
    engine::Light* sun = nullptr;
    engine::MeshRenderer* ground = nullptr;
    Colours scene;
};

TEST_F(LevelLooksTest, ALevelLooksItsOwnWayUntilItGoes) {
    SceneObject* level = SceneObject::Create("Level");
    // The looks' fields are filled in after the component is added, so the level stays off until
    // they are all set.
    level->SetActive(false);
    engine::MeshRenderer* road = Surface(level, false);
    engine::MeshRenderer* lava = Surface(level, true);
    // The pool sits under a child of the level, not directly under it, so finding it takes a
    // search deeper than one step.
    SceneObject* pool = SceneObject::Create(LevelLooks::kWaterName, SceneObject::Create("Bars", level));
    pool->AddComponent<engine::MeshFilter>();
    engine::MeshRenderer* water = pool->AddComponent<engine::MeshRenderer>();
    auto* looks = level->AddComponent<LevelLooks>();
    looks->skyColour = Rgba(0.1f, 0.2f, 0.3f, 1);
    looks->ambient = Rgba(0.4f, 0.3f, 0.3f, 1);
    looks->sunColour = Rgba(1, 0.5f, 0.2f, 1);
    looks->sunIntensity = 0.6f;
    looks->groundColour = Rgba(0.8f, 0.7f, 0.2f, 1);
    looks->roadColour = Rgba(0.7f, 0.6f, 0.5f, 1);
    looks->waterColour = Rgba(0.3f, 0.5f, 0.45f, 1);
    looks->fogEnd = 80;
    level->SetActive(true);

    // The sky colour is expected twice: the fog takes it as well as the camera's clear colour.
    EXPECT_EQ(Now(), (Colours{looks->skyColour, looks->skyColour, looks->ambient, looks->sunColour,
                              looks->groundColour}));
    EXPECT_FLOAT_EQ(sun->intensity, 0.6f);
    EXPECT_FLOAT_EQ(settings->fogEnd, 80);
    EXPECT_EQ(road->material.colour, looks->roadColour);
    EXPECT_EQ(lava->material.colour, Rgba(0.5f, 0.5f, 0.5f, 1)) << "the lava keeps its glow";
    EXPECT_EQ(water->material.colour, looks->waterColour);

    engine::DestroyImmediate(level);
    EXPECT_EQ(Now(), scene);
    // Colours does not hold the intensity; SetUp leaves it alone, so 1 is the light's starting
    // value.
    EXPECT_FLOAT_EQ(sun->intensity, 1);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace roadtest
