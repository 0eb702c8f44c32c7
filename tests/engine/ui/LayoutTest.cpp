// Rect transforms under canvases: anchors and pivots, the canvas scaler, the safe area, and world
// positions of elements under a screen-space-camera canvas.
#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/UiRegistry.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/VectorExpect.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// Positions on a 1080 x 1920 screen, whose float rounding goes past testsupport's default tolerance.
void ExpectNearAtScreenScale(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    testsupport::ExpectNear(actual, expected, tolerance);
}

class LayoutTest : public uitest::UiTest {};

TEST_F(LayoutTest, AnchorsAndPivotPlaceTheElementInItsParent) {
    auto* canvas = MakeCanvas();
    struct Case {
        Vec2 anchor, pivot, position;
        Vec3 expectedWorldPivot;
    } cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {540, 960, 0}},
        {{0, 1}, {0, 1}, {40, -40}, {40, 1880, 0}},
        {{1, 0}, {1, 0}, {-10, 20}, {1070, 20, 0}},
        {{0.5f, 0}, {0.5f, 0.5f}, {0, 300}, {540, 300, 0}},
    };
    for (const auto& c : cases) {
        auto* object = engine::SceneObject::Create("E", canvas->GetSceneObject());
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta(Vec2(100, 50));
        rect->SetAnchorMin(c.anchor);
        rect->SetAnchorMax(c.anchor);
        rect->SetPivot(c.pivot);
        rect->SetAnchoredPosition(c.position);
        ExpectNearAtScreenScale(rect->Position(), c.expectedWorldPivot);
        EXPECT_EQ(rect->AnchoredPosition(), c.position);
    }
}

TEST_F(LayoutTest, StretchedElementFollowsItsParentWhenTheScreenChanges) {
    auto* canvas = MakeCanvas();
    auto* object = engine::SceneObject::Create("Panel", canvas->GetSceneObject());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(Vec2(0, 0));
    rect->SetAnchorMax(Vec2(1, 0.5f));
    rect->SetSizeDelta(Vec2(-100, 0));
    auto* corner = engine::SceneObject::Create("Corner", object)->AddComponent<engine::RectTransform>();
    corner->SetAnchorMin(Vec2(1, 1));
    corner->SetAnchorMax(Vec2(1, 1));
    corner->SetAnchoredPosition(Vec2(-5, -5));
    EXPECT_EQ(rect->Rect().size, Vec2(980, 960));
    ExpectNearAtScreenScale(corner->Position(), Vec3(1080 - 50 - 5, 960 - 5, 0));

    engine->GetApplication().SetScreenSize(720, 1280);
    Frame();
    EXPECT_EQ(rect->Rect().size, Vec2(620, 640));
    ExpectNearAtScreenScale(corner->Position(), Vec3(720 - 50 - 5, 640 - 5, 0));
    EXPECT_EQ(corner->AnchoredPosition(), Vec2(-5, -5));
}

TEST_F(LayoutTest, MovingTheTransformInTheWorldMovesTheAnchoredPosition) {
    auto* canvas = MakeCanvas();
    auto* rect =
        engine::SceneObject::Create("E", canvas->GetSceneObject())->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(Vec2(0, 0));
    rect->SetAnchorMax(Vec2(0, 0));
    rect->SetPosition(Vec3(100, 200, 0));
    EXPECT_EQ(rect->AnchoredPosition(), Vec2(100, 200));
    Frame();
    ExpectNearAtScreenScale(rect->Position(), Vec3(100, 200, 0));
}

// Layout runs every frame before input and drawing, but lays out a canvas's tree only when
// something in it changed, and of it only what lies under the change. Each case changes one thing
// and checks that the next layout pass took the tree (its elements then sit where a full layout
// puts them) and that the pass after it, with nothing changed, takes none. (A screen of another size but the same shape only scales the
// canvas: its tree keeps its layout.)
TEST_F(LayoutTest, AChangeOfEachKindLaysOutItsTreeAndAnUnchangedFrameNone) {
    struct Tree {
        engine::Canvas* canvas;
        engine::CanvasScaler* scaler;
        engine::RectTransform* panel;
        engine::RectTransform* other;
        engine::RectTransform* corner;  // at the panel's top right corner
        engine::RectTransform* middle;  // at its middle
    };
    struct Case {
        const char* what;
        void (*change)(engine::Engine&, Tree&);
        uint64_t elements;  // laid out: what lies under the change (of the 5 in the tree)
    } cases[] = {
        {"size", [](engine::Engine&, Tree& t) { t.panel->SetSizeDelta(Vec2(-300, 40)); }, 3},
        {"anchor min", [](engine::Engine&, Tree& t) { t.panel->SetAnchorMin(Vec2(0.25f, 0)); }, 3},
        {"anchor max", [](engine::Engine&, Tree& t) { t.panel->SetAnchorMax(Vec2(0.75f, 0.5f)); }, 3},
        {"pivot", [](engine::Engine&, Tree& t) { t.panel->SetPivot(Vec2(0, 1)); }, 3},
        {"parent", [](engine::Engine&, Tree& t) { t.corner->GetSceneObject()->SetParent(t.other->GetSceneObject(), false); }, 1},
        {"screen size", [](engine::Engine& e, Tree&) { e.GetApplication().SetScreenSize(1080, 1200); }, 5},
        {"canvas scale", [](engine::Engine&, Tree& t) { t.scaler->referenceResolution = Vec2(540, 960); }, 5},
        {"activation",
         [](engine::Engine& e, Tree& t) {
             // Inactive elements are not laid out: the corner missed the panel's new size.
             t.corner->GetSceneObject()->SetActive(false);
             t.panel->SetSizeDelta(Vec2(-500, 0));
             e.Service<engine::UiRegistry>().LayoutAll();
             t.corner->GetSceneObject()->SetActive(true);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine->GetApplication().SetScreenSize(1080, 1920);
        Tree t{};
        t.canvas = MakeCanvas();
        t.scaler = t.canvas->GetSceneObject()->AddComponent<engine::CanvasScaler>();
        t.scaler->match = 0;
        auto makeRect = [](const char* name, engine::SceneObject* parent) {
            return engine::SceneObject::Create(name, parent)->AddComponent<engine::RectTransform>();
        };
        t.panel = makeRect("Panel", t.canvas->GetSceneObject());
        t.panel->SetAnchorMin(Vec2(0, 0));
        t.panel->SetAnchorMax(Vec2(1, 0.5f));
        t.panel->SetSizeDelta(Vec2(-100, 0));
        t.other = makeRect("Other", t.canvas->GetSceneObject());
        t.other->SetSizeDelta(Vec2(300, 200));
        t.corner = makeRect("Corner", t.panel->GetSceneObject());
        t.corner->SetAnchorMin(Vec2(1, 1));
        t.corner->SetAnchorMax(Vec2(1, 1));
        t.corner->SetAnchoredPosition(Vec2(-5, -5));
        t.middle = makeRect("Middle", t.panel->GetSceneObject());
        auto probes = [&] { return std::pair(t.corner->Position(), t.middle->Position()); };
        auto& registry = engine->Service<engine::UiRegistry>();
        registry.LayoutAll();
        const auto before = probes();

        c.change(*engine, t);
        const uint64_t layouts = registry.treeLayouts, elements = registry.elementLayouts;
        registry.LayoutAll();
        EXPECT_EQ(registry.treeLayouts, layouts + 1) << "the changed tree is laid out";
        EXPECT_EQ(registry.elementLayouts - elements, c.elements) << "elements laid out";
        const auto laidOut = probes();
        EXPECT_NE(laidOut, before) << "the change moves the elements";
        registry.LayoutAll();
        EXPECT_EQ(registry.treeLayouts, layouts + 1) << "nothing changed since: no layout";
        t.canvas->UpdateLayout();
        ExpectNearAtScreenScale(t.corner->Position(), laidOut.first);
        ExpectNearAtScreenScale(t.middle->Position(), laidOut.second);
        EXPECT_EQ(t.corner->AnchoredPosition(), Vec2(-5, -5));
        engine::DestroyImmediate(t.canvas->GetSceneObject());
    }
}

// Setting a layout value an element has already lays out nothing (the HUD sets its bar's anchor every
// frame); a change reaches the root canvas above wherever the element stands, and the canvas lays
// it out: its child at its top right corner follows its new size.
TEST_F(LayoutTest, AnUnchangedValueIsNoChangeAndAChangeReachesTheRootCanvasAbove) {
    auto& registry = engine->Service<engine::UiRegistry>();
    auto makeRect = [](const char* name, engine::SceneObject* parent) {
        return engine::SceneObject::Create(name, parent)->AddComponent<engine::RectTransform>();
    };
    struct Case {
        const char* where;
        // The element's parent, made under `canvas` (and `other`, another root canvas).
        engine::SceneObject* (*parent)(engine::Canvas& canvas, engine::Canvas& other);
    } cases[] = {
        {"on the canvas", [](engine::Canvas& canvas, engine::Canvas&) { return canvas.GetSceneObject(); }},
        {"under an object without a rect transform",
         [](engine::Canvas& canvas, engine::Canvas&) { return engine::SceneObject::Create("Plain", canvas.GetSceneObject()); }},
        {"under a nested canvas",
         [](engine::Canvas& canvas, engine::Canvas&) {
             auto* nested = engine::SceneObject::Create("Nested", canvas.GetSceneObject());
             nested->AddComponent<engine::Canvas>();
             return nested;
         }},
        {"moved to another canvas after a change under the first",
         [](engine::Canvas&, engine::Canvas& other) { return other.GetSceneObject(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto* canvas = MakeCanvas();
        auto* other = MakeCanvas();
        auto* element = makeRect("Element", canvas->GetSceneObject());
        element->SetSizeDelta(Vec2(200, 100));
        auto* corner = makeRect("Corner", element->GetSceneObject());
        corner->SetAnchorMin(Vec2(1, 1));
        corner->SetAnchorMax(Vec2(1, 1));
        registry.LayoutAll();
        element->GetSceneObject()->SetParent(c.parent(*canvas, *other), false);
        registry.LayoutAll();

        const uint64_t layouts = registry.treeLayouts;
        element->SetAnchorMin(element->AnchorMin());
        element->SetAnchorMax(element->AnchorMax());
        element->SetPivot(element->Pivot());
        element->SetSizeDelta(element->SizeDelta());
        registry.LayoutAll();
        EXPECT_EQ(registry.treeLayouts, layouts) << "the values it had: no layout";

        const Vec3 before = corner->Position();
        element->SetSizeDelta(Vec2(400, 300));
        registry.LayoutAll();
        EXPECT_EQ(registry.treeLayouts, layouts + 1);
        ExpectNearAtScreenScale(corner->Position() - before, Vec3(100, 100, 0));
        engine::DestroyImmediate(canvas->GetSceneObject());
        engine::DestroyImmediate(other->GetSceneObject());
    }
}

// Root canvases are placed and safe-area fitters fitted only when what they depend on changed:
// an unchanged frame places and fits nothing. Each case changes one thing, by the end of the next
// layout pass what depends on it was placed (or fitted) and moved, and the pass after does nothing.
TEST_F(LayoutTest, AnUnchangedFramePlacesNothingAndEachChangePlacesWhatDependsOnIt) {
    struct Scene {
        engine::Canvas* overlay;
        engine::CanvasScaler* scaler;
        engine::RectTransform* safe;  // under a safe-area fitter on the overlay
        engine::Canvas* cameraCanvas;
        engine::Camera* camera;
    };
    struct Case {
        const char* what;
        void (*change)(engine::Engine&, Scene&);
        uint64_t placements, fits;
    } cases[] = {
        {"nothing", [](engine::Engine&, Scene&) {}, 0, 0},
        {"screen size", [](engine::Engine& e, Scene&) { e.GetApplication().SetScreenSize(720, 1280); }, 2, 1},
        {"safe area", [](engine::Engine& e, Scene&) { e.Service<engine::SafeArea>().SimulateNotch(120, 60); }, 0, 1},
        {"scale", [](engine::Engine&, Scene& s) { s.scaler->referenceResolution = Vec2(540, 960); }, 1, 0},
        {"scaler off", [](engine::Engine&, Scene& s) { s.scaler->SetEnabled(false); }, 1, 0},
        {"camera moved", [](engine::Engine&, Scene& s) { s.camera->GetTransform()->SetPosition(Vec3(5, 0, 0)); }, 1, 0},
        {"camera view", [](engine::Engine&, Scene& s) { s.camera->fieldOfView = 40; }, 1, 0},
        {"plane distance", [](engine::Engine&, Scene& s) { s.cameraCanvas->SetPlaneDistance(50); }, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine->GetApplication().SetScreenSize(1080, 1920);
        engine->Service<engine::SafeArea>().Reset();
        Scene s{};
        s.overlay = MakeCanvas("Overlay");
        s.scaler = s.overlay->GetSceneObject()->AddComponent<engine::CanvasScaler>();
        s.scaler->referenceResolution = Vec2(720, 1280);  // a scale of 1.5
        auto* safeObject = engine::SceneObject::Create("Safe", s.overlay->GetSceneObject());
        s.safe = safeObject->AddComponent<engine::RectTransform>();
        safeObject->AddComponent<engine::SafeAreaFitter>();
        auto* cameraObject = engine::SceneObject::Create("UICamera");
        s.camera = cameraObject->AddComponent<engine::Camera>();
        s.cameraCanvas = MakeCanvas("CameraCanvas");
        s.cameraCanvas->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
        s.cameraCanvas->SetWorldCamera(s.camera);
        auto& registry = engine->Service<engine::UiRegistry>();
        registry.LayoutAll();
        auto probes = [&] {
            return std::tuple(s.overlay->GetComponent<engine::RectTransform>()->Rect().size,
                              s.safe->Rect().size, s.cameraCanvas->GetTransform()->Position(),
                              s.cameraCanvas->GetTransform()->LocalScale());
        };
        const auto before = probes();

        const uint64_t placements = registry.rootPlacements, fits = registry.safeAreaFits;
        c.change(*engine, s);  // a setter of the canvas itself places it at once
        registry.LayoutAll();
        EXPECT_EQ(registry.rootPlacements - placements, c.placements) << "root canvases placed";
        EXPECT_EQ(registry.safeAreaFits - fits, c.fits) << "safe-area fitting passes";
        if (c.placements + c.fits > 0) {
            EXPECT_NE(probes(), before) << "the change moves what depends on it";
        }
        registry.LayoutAll();
        EXPECT_EQ(registry.rootPlacements - placements, c.placements) << "unchanged since: nothing placed";
        EXPECT_EQ(registry.safeAreaFits - fits, c.fits) << "unchanged since: nothing fitted";
        engine::DestroyImmediate(s.overlay->GetSceneObject());
        engine::DestroyImmediate(s.cameraCanvas->GetSceneObject());
        engine::DestroyImmediate(cameraObject);
    }
}

// ScaleFactor is a plain calculation, so the scaler needs no canvas. At 1080x960 the width ratio
// is 1 and the height ratio 0.5: match 0 takes the first, match 1 the second. Halfway they blend
// as a geometric mean, sqrt(1 * 0.5) = 0.7071, and not as the average 0.75.
TEST_F(LayoutTest, ScalerMatchesWidthHeightOrBoth) {
    engine::CanvasScaler scaler;
    struct Case {
        Vec2 screen;
        float match, expected;
    } cases[] = {
        {{1080, 1920}, 0.5f, 1}, {{540, 960}, 0.5f, 0.5f},         {{1080, 960}, 0, 1},
        {{1080, 960}, 1, 0.5f},  {{1080, 960}, 0.5f, 0.70710678f},
    };
    for (const auto& c : cases) {
        scaler.match = c.match;
        EXPECT_NEAR(scaler.ScaleFactor(c.screen), c.expected, 1e-5f) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(LayoutTest, ScaledOverlayCanvasKeepsTheReferenceLayout) {
    engine->GetApplication().SetScreenSize(540, 960);
    auto* canvas = MakeCanvas();
    canvas->GetSceneObject()->AddComponent<engine::CanvasScaler>();
    Frame();
    auto* rect = canvas->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->Rect().size, Vec2(1080, 1920));
    auto* child =
        engine::SceneObject::Create("E", canvas->GetSceneObject())->AddComponent<engine::RectTransform>();
    child->SetAnchorMin(Vec2(0, 1));
    child->SetAnchorMax(Vec2(0, 1));
    child->SetAnchoredPosition(Vec2(100, -100));
    ExpectNearAtScreenScale(child->Position(), Vec3(50, 910, 0));
}

TEST_F(LayoutTest, SafeAreaFitterKeepsContentBelowTheNotch) {
    auto* canvas = MakeCanvas();
    engine->Service<engine::SafeArea>().SimulateNotch(120, 60);
    auto* object = engine::SceneObject::Create("Safe", canvas->GetSceneObject());
    auto* safe = object->AddComponent<engine::RectTransform>();
    object->AddComponent<engine::SafeAreaFitter>();
    auto* top = engine::SceneObject::Create("Top", object)->AddComponent<engine::RectTransform>();
    top->SetAnchorMin(Vec2(0.5f, 1));
    top->SetAnchorMax(Vec2(0.5f, 1));
    Frame();
    EXPECT_EQ(safe->Rect().size, Vec2(1080, 1920 - 180));
    ExpectNearAtScreenScale(top->Position(), Vec3(540, 1920 - 120, 0));
}

// A screen-space-camera canvas lies at its plane distance in front of the UI camera, so that a
// point of the main camera's world can be carried through the screen into the UI camera's world.
class CameraCanvasTest : public uitest::UiTest {
protected:
    // The UI camera is unrotated and stands at z 0, so depth in front of it equals world z, which
    // the tests below rely on. The main camera is raised, pitched and turned, so that its
    // conversions are tried with a real rotation. The canvas starts as an overlay and is then
    // handed to the UI camera.
    void SetUp() override {
        UiTest::SetUp();
        auto* uiObject = engine::SceneObject::Create("UICamera");
        uiObject->GetTransform()->SetPosition(Vec3(0, 1000, 0));
        uiCamera = uiObject->AddComponent<engine::Camera>();
        auto* mainObject = engine::SceneObject::Create("MainCamera");
        mainObject->GetTransform()->SetPosition(Vec3(0, 5, -9));
        mainObject->GetTransform()->SetEulerAngles(Vec3(20, 10, 0));
        mainCamera = mainObject->AddComponent<engine::Camera>();
        canvas = MakeCanvas();
        canvas->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(uiCamera);
        canvas->SetPlaneDistance(100);
    }
    engine::Camera* uiCamera = nullptr;
    engine::Camera* mainCamera = nullptr;
    engine::Canvas* canvas = nullptr;
};

TEST_F(CameraCanvasTest, ElementsHaveWorldPositionsInTheUiCamerasWorld) {
    auto* rect =
        engine::SceneObject::Create("E", canvas->GetSceneObject())->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(Vec2(1, 1));
    rect->SetAnchorMax(Vec2(1, 1));
    rect->SetAnchoredPosition(Vec2(0, 0));
    // The canvas centre is 100 in front of the camera; its top-right corner is at the edge of the view.
    ExpectNearAtScreenScale(canvas->GetTransform()->Position(), Vec3(0, 1000, 100));
    const float halfHeight = 100 * std::tan(glm::radians(30.0f));
    const float halfWidth = halfHeight * 1080.0f / 1920.0f;
    ExpectNearAtScreenScale(rect->Position(), Vec3(halfWidth, 1000 + halfHeight, 100));
    ExpectNearAtScreenScale(uiCamera->WorldToScreenPoint(rect->Position()), Vec3(1080, 1920, 100), 1e-2f);
}

TEST_F(CameraCanvasTest, MainWorldPointRoundTripsThroughTheScreen) {
    const Vec3 points[] = {{0, 0, 10}, {3, 1, 20}, {-4, 2, 6}};
    for (const Vec3& world : points) {
        Vec3 screen = mainCamera->WorldToScreenPoint(world);
        ExpectNearAtScreenScale(mainCamera->ScreenToWorldPoint(screen), world, 1e-3f);
        // Into the UI world at the same depth, and back to the same pixel.
        Vec3 uiWorld = uiCamera->ScreenToWorldPoint(screen);
        ExpectNearAtScreenScale(uiCamera->WorldToScreenPoint(uiWorld), screen, 1e-2f);
        EXPECT_NEAR(uiWorld.z, screen.z, 1e-3f);
    }
    // The screen centre is straight ahead of the camera.
    ExpectNearAtScreenScale(mainCamera->ScreenToWorldPoint(Vec3(540, 960, 10)),
                            mainCamera->GetTransform()->Position() +
                                mainCamera->GetTransform()->Forward() * 10.0f);
}

TEST_F(CameraCanvasTest, CanvasFollowsItsCameraAndPlaneDistance) {
    uiCamera->GetTransform()->SetPosition(Vec3(5, 0, 0));
    canvas->SetPlaneDistance(50);
    Frame();
    ExpectNearAtScreenScale(canvas->GetTransform()->Position(), Vec3(5, 0, 50));
    // The canvas still fills the view exactly.
    auto* rect = canvas->GetComponent<engine::RectTransform>();
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    ExpectNearAtScreenScale(uiCamera->WorldToScreenPoint(corners[0]), Vec3(0, 0, 50), 1e-2f);
    ExpectNearAtScreenScale(uiCamera->WorldToScreenPoint(corners[2]), Vec3(1080, 1920, 50), 1e-2f);
}

}  // namespace
