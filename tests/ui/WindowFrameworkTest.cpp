// The window protocol and the window system: registration on the first frame, look-ups, creation
// from templates, the ordered sequences with nested windows, the loading cover's fades.
#include "cameras/CameraSystem.h"
#include "engine/content/ContentError.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/loading/LoadingWindowLocator.h"
#include "tests/ui/WindowsFixture.h"
#include "ui/screens/GameFailedWindow.h"
#include "ui/screens/GameWonWindow.h"
#include "ui/screens/MainMenuWindow.h"
#include "ui/screens/StaticMainCanvas.h"
#include "ui/windows/IWindowExtentions.h"
#include "ui/windows/LoadingWindow.h"

namespace uitest {
namespace {

using namespace TolvarGames::Windows;

// A window whose appear and disappear last until released.
class HeldWindow : public BaseWindow {
public:
    // Both flags start as released, so an untouched window finishes after its single frame. A test
    // clears one to hold the sequence at that point and sets it again to let it go on.
    bool releaseAppear = true;
    bool releaseDisappear = true;
    bool activeWhenComplete = false;

protected:
    // One frame, as the default progress, and on while held.
    engine::Routine AppearProgress() override {
        // The flag is read again after each frame, so a release made by the test takes effect on
        // the next one.
        do co_await engine::NextFrame{};
        while (!releaseAppear);
    }
    engine::Routine DisappearProgress() override {
        do co_await engine::NextFrame{};
        while (!releaseDisappear);
    }
    // Notes whether the object was still active at this moment, which lets a test tell completion
    // followed by deactivation from the reverse order.
    void OnDisappearingComplete() override { activeWhenComplete = GetSceneObject()->ActiveSelf(); }
};

// The rectangle and the canvas group go on before the window, because a window initialises as soon
// as it is created and should find them there. Without a parent the object becomes a root of the
// scene.
HeldWindow* MakeWindow(const std::string& name, engine::SceneObject* parent = nullptr) {
    auto* object = parent ? engine::SceneObject::Create(name, parent) : engine::SceneObject::Create(name);
    object->AddComponent<engine::RectTransform>();
    object->AddComponent<engine::CanvasGroup>();
    return object->AddComponent<HeldWindow>();
}

// The canvas starts as an overlay at plane distance 30, values that differ from what the camera
// mode should set, so a test can see whether the window changed them or left them alone.
nlohmann::json WindowRoot(const std::string& type, const std::string& cameraRenderMode) {
    return {{"name", "Window"},
            {"components",
             {{{"type", "Engine.RectTransform"}},
              {{"type", "Engine.Canvas"}, {"fields", {{"renderMode", "ScreenSpaceOverlay"}, {"planeDistance", 30}}}},
              {{"type", "Engine.CanvasGroup"}},
              {{"type", type}, {"fields", {{"cameraRenderMode", cameraRenderMode}}}}}}};
}

using WindowSystemTest = WindowsTest;

TEST_F(WindowSystemTest, CreatedWindowIsFoundOnlyAfterItsFirstFrameAndTwoForceGetsInOneFrameMakeTwo) {
    WindowSystem* windows = PlaceWindows();
    MainMenuWindow* first = windows->ForceGet<MainMenuWindow>();
    MainMenuWindow* second = windows->ForceGet<MainMenuWindow>();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second) << "nothing is registered before the first frame";
    EXPECT_EQ(windows->Get<MainMenuWindow>(), nullptr);
    EXPECT_FALSE(windows->IsVisible<MainMenuWindow>());

    Frame();
    // Both windows are registered, and the look-up prefers the newer one. ForceGet now returns
    // that one too instead of making a third.
    EXPECT_EQ(windows->Windows().size(), 2u);
    EXPECT_EQ(windows->Get<MainMenuWindow>(), second) << "the most recently registered one";
    EXPECT_EQ(windows->ForceGet<MainMenuWindow>(), second);

    // Removing the newer window also shows that the older one had stayed on the list behind it.
    engine::Destroy(second->GetSceneObject());
    Frame();
    EXPECT_EQ(windows->Get<MainMenuWindow>(), first) << "a destroyed window leaves the list";
}

TEST_F(WindowSystemTest, ScreenSpaceCameraWindowRendersThroughTheUiCameraAtPlaneDistance100) {
    // No templates on the list are needed, since each case hands its own to Create.
    WindowSystem* windows = PlaceWindows({});
    TolvarGames::Core::Tolvar::GetSystem<TolvarGames::Cameras::CameraSystem>();  // brought up beforehand
    struct Case {
        const char* cameraRenderMode;
        engine::CanvasRenderMode mode;
        engine::Camera* camera;
        float planeDistance;
    };
    // The camera case must replace the template's distance of 30 with 100 and take the UI camera.
    // The overlay case must keep 30 and have no camera.
    for (const Case& c : {Case{"ScreenSpaceCamera", engine::CanvasRenderMode::ScreenSpaceCamera, uiCamera, 100},
                          Case{"ScreenSpaceOverlay", engine::CanvasRenderMode::ScreenSpaceOverlay, nullptr, 30}}) {
        SCOPED_TRACE(c.cameraRenderMode);
        // The path contains the mode, so the two templates do not share one name in the content.
        auto source = Inline(std::string("test/") + c.cameraRenderMode + ".json",
                             WindowRoot("TolvarGames.Windows.MainMenuWindow", c.cameraRenderMode));
        MainMenuWindow* window = windows->Create<MainMenuWindow>(source);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->Canvas()->RenderMode(), c.mode);
        EXPECT_EQ(window->Canvas()->WorldCamera(), c.camera);
        EXPECT_EQ(window->Canvas()->PlaneDistance(), c.planeDistance);
        engine::Scene& scene = *window->GetSceneObject()->GetScene();
        // The last root in the scene is drawn over the others, so a new window has to be placed at
        // the end.
        EXPECT_EQ(scene.GetRoot(scene.RootCount() - 1), window->GetSceneObject()) << "drawn on top";
    }
}

TEST_F(WindowSystemTest, MissingTemplatesGiveNoneAndTheWrongTypeFails) {
    WindowSystem* windows = PlaceWindows({"ui/MainMenuWindow.json"});
    // The list holds the main menu alone, so no template fits. Exactly one error is expected, and
    // it has to name the window that was asked for.
    EXPECT_EQ(windows->ForceGet<GameWonWindow>(), nullptr);
    EXPECT_THAT(Errors(), testing::ElementsAre(testing::HasSubstr("GameWonWindow")));
    IWindowExtentions::Show(windows->ForceGet<GameWonWindow>());  // tolerates the absent window

    // Two failures with different outcomes: a template with no window in it gives null, while one
    // holding a window of another type throws.
    auto noWindow = Inline("test/NoWindow.json", {{"name", "Plain"}, {"components", {{{"type", "Engine.RectTransform"}}}}});
    EXPECT_EQ(windows->Create<MainMenuWindow>(noWindow), nullptr);
    EXPECT_THROW(windows->Create<GameWonWindow>(windows->WindowPrefabs().front().Get()), std::runtime_error);

    // A template on the list that cannot be read is reported, with its file, when a look-up reaches it.
    windows->windowPrefabs.insert(windows->windowPrefabs.begin(),
                                  engine::TemplateReference(engine->Content(), "ui/Nope.json", "test", "/"));
    // The unreadable template was put at the front of the list, so the search meets it first. The
    // failure inside the try block catches a search that skips it quietly and returns null.
    try {
        windows->ForceGet<GameWonWindow>();
        ADD_FAILURE() << "a template that is not there was taken for none";
    } catch (const engine::ContentError& error) {
        EXPECT_THAT(error.what(), testing::StartsWith("ui/Nope.json: no such content file"));
    }
}

using BaseWindowTest = WindowsTest;

TEST_F(BaseWindowTest, AppearAndDisappearSetTheFlagsInOrder) {
    HeldWindow* window = MakeWindow("Window");
    // Starts inactive so that Appear has to activate the object itself.
    window->GetSceneObject()->SetActive(false);
    EXPECT_TRUE(window->IsInitialized()) << "initialised when created, before any frame";

    window->Appear();
    EXPECT_TRUE(window->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(window->IsAppearing());
    EXPECT_TRUE(window->CanvasGroup()->blocksRaycasts);
    Frame();  // the one frame before the progress
    EXPECT_FALSE(window->IsVisible());
    // The second frame is the one AppearProgress waits for. A released window without nested ones
    // is therefore visible two frames after Appear, and the Frame(2) calls below rely on that
    // count.
    Frame();
    EXPECT_TRUE(window->IsVisible());
    EXPECT_FALSE(window->IsAppearing());

    // The window is left active by the first pass and inactive by the second, so Appear is called
    // from the visible-then-hidden state each time and must set every flag again.
    for (bool disactivate : {false, true}) {
        SCOPED_TRACE(disactivate ? "deactivating" : "staying active");
        window->Appear();
        Frame(2);
        window->Disappear(std::nullopt, std::nullopt, disactivate);
        EXPECT_TRUE(window->IsDisappearing());
        EXPECT_TRUE(window->IsVisible()) << "visible until the disappear completes";
        EXPECT_FALSE(window->CanvasGroup()->blocksRaycasts);
        Frame(2);
        EXPECT_FALSE(window->IsVisible());
        EXPECT_FALSE(window->IsDisappearing());
        EXPECT_TRUE(window->activeWhenComplete) << "deactivated only after OnDisappearingComplete";
        EXPECT_EQ(window->GetSceneObject()->ActiveSelf(), !disactivate);
        EXPECT_FALSE(window->CanvasGroup()->blocksRaycasts);
    }
}

TEST_F(BaseWindowTest, NestedWindowsHoldTheParentsAppearAndDisappear) {
    HeldWindow* parent = MakeWindow("Parent");
    HeldWindow* child = MakeWindow("Child", parent->GetSceneObject());
    HeldWindow* grandChild = MakeWindow("GrandChild", child->GetSceneObject());
    // Two windows: the child and the grandchild. The parent's list reaches through all levels, and
    // it is complete before any frame has run.
    ASSERT_EQ(parent->Windows().size(), 2u);
    child->releaseAppear = false;

    parent->Appear();
    EXPECT_TRUE(child->IsAppearing());
    EXPECT_TRUE(grandChild->IsAppearing());
    // Thirty frames against the two an unheld window takes, so a parent still appearing is being
    // held. The grandchild has finished by then, which shows that nested windows run side by side
    // with the held one.
    Frame(30);
    EXPECT_TRUE(parent->IsAppearing()) << "a nested window that never finishes holds the parent";
    EXPECT_FALSE(parent->IsVisible());
    EXPECT_TRUE(grandChild->IsVisible());

    child->releaseAppear = true;
    // The order is checked inside the condition, on every frame, because afterwards both windows
    // are visible and the order can no longer be seen.
    FramesUntil([&] {
        EXPECT_FALSE(parent->IsVisible() && !child->IsVisible()) << "the parent completes after the nested window";
        return parent->IsVisible();
    });
    EXPECT_TRUE(parent->IsVisible());

    // Now the deepest window is held, to show that the parent waits for more than its direct
    // children.
    grandChild->releaseDisappear = false;
    parent->Disappear(std::nullopt, std::nullopt, true);
    Frame(30);
    EXPECT_TRUE(parent->IsDisappearing());
    EXPECT_TRUE(parent->GetSceneObject()->ActiveSelf());
    grandChild->releaseDisappear = true;
    FramesUntil([&] { return !parent->IsDisappearing(); });
    EXPECT_FALSE(parent->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(child->GetSceneObject()->ActiveSelf()) << "nested windows are never deactivated themselves";
}

TEST_F(BaseWindowTest, AWindowDeactivatedWhileAppearingAppearsAgainInFull) {
    HeldWindow* window = MakeWindow("Window");
    window->releaseAppear = false;
    window->Appear();
    Frame(3);
    // Deactivation cuts the sequence off halfway, with the window still marked as appearing. The
    // hold is released before the second Appear, so anything that still blocks it would come from
    // the stopped sequence.
    window->SetActive(false);
    window->releaseAppear = true;
    window->Appear();
    FramesUntil([&] { return window->IsVisible(); }, 10);
    EXPECT_TRUE(window->IsVisible()) << "the stopped sequence does not block the next one";
}

using LoadingWindowTest = WindowsTest;

TEST_F(LoadingWindowTest, OpaqueWhenMadeThenFadesInAndOutLinearlyOverPointThreeSeconds) {
    PlaceWindows({"ui/LoadingWindow.json"});
    // The locator hands out the cover by its interface. The cast below is needed to reach the
    // canvas group, whose alpha the test follows.
    engine::Ref<ILoadingWindow> cover = LoadingWindowLocator::ForceGet();
    ASSERT_TRUE(cover);
    auto* window = dynamic_cast<LoadingWindow*>(cover.Get());
    engine::CanvasGroup& group = *window->CanvasGroup();
    EXPECT_EQ(group.alpha, 1) << "a new cover hides the screen at once";

    for (bool appear : {true, false}) {
        SCOPED_TRACE(appear ? "appear" : "disappear");
        if (appear)
            cover->Appear(std::nullopt, std::nullopt);
        else
            cover->Disappear(std::nullopt, std::nullopt, false);
        // Read before any frame, so the fade has to set its starting value in the call itself: an
        // appearing cover drops from opaque to 0 at once and then fades in.
        EXPECT_EQ(group.alpha, appear ? 0 : 1);
        std::vector<float> alphas;
        int frames = FramesUntil([&] {
            alphas.push_back(group.alpha);
            // Applies to the disappearing fade, in the frames where alpha has begun to fall and
            // the cover still counts as visible.
            if (!appear && cover->IsVisible() && group.alpha < 1) {
                EXPECT_TRUE(group.blocksRaycasts) << "swallows touches while fading";
            }
            return cover->IsVisible() == appear;
        });
        // Frames of 1/60 s: 18 steps of the fade, linear, plus the frame before it.
        EXPECT_NEAR(frames, 19, 1);
        EXPECT_EQ(group.alpha, appear ? 1 : 0);
        int steps = 0;
        for (size_t i = 1; i < alphas.size(); ++i) {
            const float step = alphas[i] - alphas[i - 1];
            // Frames in which alpha stood still, such as the one before the fade, are not steps
            // and would fail the check on step size.
            if (step == 0) continue;
            ++steps;
            // One frame of 1/60 s in a fade of 0.3 s changes alpha by 1/18, about 0.056. A curve
            // with easing would have larger and smaller steps and miss the tolerance.
            EXPECT_NEAR(std::abs(step), (1 / 60.0f) / LoadingWindow::kFadeSeconds, 1e-3f) << "frame " << i;
        }
        // Guards against an alpha that stood still or jumped, where the loop would have checked
        // few steps or none. The fade has 18, so two may be missing at the ends.
        EXPECT_GE(steps, 16);
    }
    EXPECT_TRUE(window->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(window->CanvasGroup()->blocksRaycasts);
}

TEST_F(LoadingWindowTest, ThePermanentSceneBringsUpTheWindowsAndTheCover) {
    engine->Scenes().LoadScene("scenes/Permanent.json", engine::LoadSceneMode::Additive);
    auto* windows = TolvarGames::Core::Tolvar::FindSystem<WindowSystem>();
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(windows->WindowPrefabs().size(), 6u);
    // Collects the templates already compiled, in the order of the window system's list and not in
    // the order of compiling. That is why the main canvas, compiled first, comes last in the
    // second check.
    auto compiled = [&] {
        std::vector<std::string> cached;
        for (const engine::TemplateReference& window : windows->WindowPrefabs())
            if (engine->Content().IsCached(window.Path())) cached.push_back(window.Path());
        return cached;
    };
    EXPECT_THAT(compiled(), testing::ElementsAre("ui/StaticMainCanvas.json"))
        << "a window's template is compiled when a window is first made from it (this one is in the scene)";
    // The main canvas came with the scene but still registers on its first frame, so the look-up
    // has to wait for this one.
    Frame();
    EXPECT_NE(windows->Get<StaticMainCanvas>(), nullptr) << "the main canvas placed in the scene";
    engine::Ref<ILoadingWindow> cover = LoadingWindowLocator::ForceGet();
    ASSERT_TRUE(cover);
    EXPECT_EQ(dynamic_cast<LoadingWindow*>(cover.Get())->CanvasGroup()->alpha, 1);
    // Compiles the failed screen's template, as the locator did for the cover. The check below
    // expects exactly these two in addition to the main canvas, out of the six on the list.
    EXPECT_NE(windows->ForceGet<GameFailedWindow>(), nullptr);
    EXPECT_THAT(compiled(), testing::ElementsAre("ui/LoadingWindow.json", "ui/GameFailedWindow.json",
                                                 "ui/StaticMainCanvas.json"))
        << "the templates before one are not compiled to find it";
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace uitest
