#pragma once
// A fresh engine with every game type and the game's own content, a portrait screen, the registry
// and a UI camera, and helpers to bring up the window system with the authored templates, to make
// small templates in code, and to tap an element through the real pointer path.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "audio/AudioTypes.h"
#include "cameras/CameraTypes.h"
#include "economy/EconomyTypes.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/EngineTypes.h"
#include "engine/content/Template.h"
#include "engine/render/Camera.h"
#include "engine/content/TypeRegistration.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "flow/FlowTypes.h"
#include "flow/states/GameStateSystem.h"
#include "gameplay/GameplayTypes.h"
#include "tests/flow/FlowFixture.h"
#include "ui/WindowTypes.h"
#include "ui/windows/WindowSystem.h"

namespace uitest {

using TolvarGames::Windows::WindowSystem;

class WindowsTest : public testsupport::FlowTest {
protected:
    std::filesystem::path ContentRoot() const override { return PUFFRUN_CONTENT_DIR; }

    void RegisterTypes() override {
        engine::RegisterEngineTypes();
        FlowTest::RegisterTypes();
        TolvarGames::GamePlay::RegisterGameplayTypes();
        TolvarGames::Cameras::RegisterCameraTypes();
        TolvarGames::Windows::RegisterWindowTypes();
        // The screens carry coin panels (a currency with its sound).
        TolvarGames::AudioSystems::RegisterAudioTypes();
        TolvarGames::Economy::RegisterEconomyTypes();
    }

    void SetUp() override {
        FlowTest::SetUp();
        engine->LoadProjectSettings();  // the layer names the templates use
        engine->GetApplication().SetScreenSize(540, 960);
        PlaceTolvar();
        auto* camera = engine::SceneObject::Create("UICamera");
        camera->SetTag("UICamera");
        camera->GetTransform()->SetPosition(engine::Vec3(0, 1000, 0));
        uiCamera = camera->AddComponent<engine::Camera>();
    }

    std::shared_ptr<engine::Template> Load(const std::string& path) {
        return engine->Content().Load<engine::Template>(path);
    }
    // A template made from `root` (an object as content files write it), under a made-up path.
    std::shared_ptr<engine::Template> Inline(const std::string& path, const nlohmann::json& root) {
        return std::dynamic_pointer_cast<engine::Template>(
            engine->Content().LoadAsset(path, nlohmann::json{{"template", root}}));
    }

    WindowSystem* PlaceWindows(std::vector<std::string> templates = {
                                   "ui/LoadingWindow.json", "ui/MainMenuWindow.json", "ui/GamePlayWindow.json",
                                   "ui/GameWonWindow.json", "ui/GameFailedWindow.json", "ui/StaticMainCanvas.json"}) {
        return Place<WindowSystem>("WindowSystem", [&](WindowSystem& system) {
            for (const std::string& path : templates) system.windowPrefabs.push_back(Load(path));
        });
    }

    // Down on the element's centre in one frame, up in the next: a tap.
    void Tap(engine::RectTransform& element) {
        engine::Vec3 corners[4];
        element.GetWorldCorners(corners);
        const engine::Vec3 screen =
            element.GetComponentInParent<engine::Canvas>()->RootCanvas()->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
        const engine::Vec2 at{screen.x, screen.y};
        engine->GetInput().Queue({engine::PointerEvent::Kind::Down, 1, at});
        Frame();
        engine->GetInput().Queue({engine::PointerEvent::Kind::Up, 1, at});
        Frame();
    }

    engine::Camera* uiCamera = nullptr;
};

}  // namespace uitest
