// Renders the demo scene in the desktop host with SDL's off-screen driver (Mesa's EGL and software
// rasteriser; no display needed) and checks a few pixels of the picture: sky, ground, a soft
// shadow, a UI image.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/fx/FxTypes.h"
#include "engine/host/DesktopHost.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlUpscalePass.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/DriverAllocations.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/OffscreenGl.h"

namespace {

using testsupport::DriverAllocations;

struct Colour {
    int r, g, b;
};
Colour Unpack(uint32_t rgba) {
    return Colour{static_cast<int>(rgba >> 24), static_cast<int>(rgba >> 16 & 255),
                  static_cast<int>(rgba >> 8 & 255)};
}

class OffscreenSmokeTest : public testsupport::EngineTest {
protected:
    std::filesystem::path ContentRoot() const override { return PUFFRUN_CONTENT_DIR; }
    void SetUp() override {
        testsupport::UseOffscreenGl();
        EngineTest::SetUp();
    }
};

TEST_F(OffscreenSmokeTest, DemoSceneShowsSkyGroundShadowsAndTheUiImage) {
    engine::RegisterUiTypes();
    engine::RegisterRenderTypes();
    DriverAllocations quiet;
    {
        engine::DesktopHost desktop(*engine);
        std::string error;
        ASSERT_TRUE(desktop.Open(engine::DesktopOptions{}, &error)) << error;
        // Nothing to read back before the first frame.
        EXPECT_EQ(desktop.GetRenderer()->ReadPixel(10, 10), 0u);
        EXPECT_FALSE(desktop.SaveScreenshot((dataDir / "early.png").string(), &error));
        EXPECT_EQ(error, "no frame has been rendered");
        engine->Scenes().LoadScene("demo/Demo.json");
        engine::RunLimits limits;
        limits.frames = 5;
        desktop.Run(limits);
        engine::Renderer& renderer = *desktop.GetRenderer();
        EXPECT_GT(renderer.LastStats().drawCalls, 0);
        EXPECT_LE(renderer.LastStats().uiDrawCalls, 2);

        // Pixels from the bottom-left of the 540x960 frame.
        Colour sky = Unpack(renderer.ReadPixel(270, 820));
        EXPECT_GT(sky.b, 200);
        EXPECT_GT(sky.b, sky.r + 40);
        Colour ground = Unpack(renderer.ReadPixel(40, 360));
        EXPECT_GT(ground.g, ground.r + 30);
        EXPECT_GT(ground.g, ground.b + 30);
        // The sphere's shadow on the ground, with an edge that fades over several pixels.
        Colour shadow = Unpack(renderer.ReadPixel(240, 479));
        EXPECT_LT(shadow.g, ground.g * 7 / 10);
        EXPECT_GT(shadow.g, ground.g / 4);  // the ambient light still reaches it
        int edge = 0;
        for (int x = 150; x < 330; ++x) {
            const int g = Unpack(renderer.ReadPixel(x, 479)).g;
            edge += g > shadow.g + 10 && g < ground.g - 10 ? 1 : 0;
        }
        EXPECT_GE(edge, 4);
        // And it fades smoothly both ways: no pixel stands out from both neighbours on a row or a
        // column, as a filter that turns from pixel to pixel leaves a 1-pixel checkerboard.
        int zigzags = 0, pixels = 0;
        for (int y = 440; y < 520; ++y)
            for (int x = 150; x < 330; ++x, ++pixels) {
                const int g = Unpack(renderer.ReadPixel(x, y)).g;
                const int left = Unpack(renderer.ReadPixel(x - 1, y)).g, right = Unpack(renderer.ReadPixel(x + 1, y)).g;
                const int below = Unpack(renderer.ReadPixel(x, y - 1)).g, above = Unpack(renderer.ReadPixel(x, y + 1)).g;
                const auto standsOut = [g](int a, int b) { return (g - a) * (g - b) > 0 && std::abs(2 * g - a - b) > 6; };
                zigzags += standsOut(left, right) || standsOut(below, above) ? 1 : 0;
            }
        // (The turning filter left 421 of these 14,400; the steady filtered comparison leaves about
        // 140, a few more when frames come late and the sphere stands elsewhere, where the sphere's
        // soft edge meets the noise of the ground's shading.)
        EXPECT_LT(zigzags, pixels / 50) << zigzags << " of " << pixels << " pixels stand out";
        // Inside the coin in the top-left corner: gold.
        Colour coin = Unpack(renderer.ReadPixel(46, 900));
        EXPECT_GT(coin.r, 200);
        EXPECT_GT(coin.g, 130);
        EXPECT_LT(coin.b, 100);

        const auto shot = dataDir / "shot.png";
        ASSERT_TRUE(desktop.SaveScreenshot(shot.string(), &error)) << error;
        EXPECT_GT(std::filesystem::file_size(shot), 1000u);

        // What is read back is the frame just drawn, never one read before.
        auto& cameras = engine->Service<engine::RenderRegistry>().cameras;
        ASSERT_FALSE(cameras.empty());
        for (const engine::Rgba clear : {engine::Rgba{1, 0, 0, 1}, engine::Rgba{0, 1, 0, 1}}) {
            cameras.front()->clearColour = clear;
            desktop.Step(1.0 / 60.0);
            sky = Unpack(renderer.ReadPixel(270, 820));
            EXPECT_EQ(sky.r, static_cast<int>(clear.r * 255));
            EXPECT_EQ(sky.g, static_cast<int>(clear.g * 255));
        }

        // Fog goes by depth in front of the camera: red fog from 20 units on.
        auto& settings = engine->Service<engine::RenderRegistry>().settings;
        ASSERT_FALSE(settings.empty());
        settings.front()->fogColour = engine::Rgba{1, 0, 0, 1};
        settings.front()->fogStart = 20;
        settings.front()->fogEnd = 20.5f;
        desktop.Step(1.0 / 60.0);
        const Colour nearGround = Unpack(renderer.ReadPixel(40, 360)),
                     farGround = Unpack(renderer.ReadPixel(40, 610));
        EXPECT_GT(nearGround.g, nearGround.r + 30);
        EXPECT_EQ(farGround.r, 255);
        EXPECT_LT(farGround.g, 10);
        desktop.End();
    }
    // The host ended the run as a phone does: paused, then shut down.
    EXPECT_TRUE(engine->GetApplication().IsPaused());
    EXPECT_TRUE(engine->GetApplication().IsQuitting());
}

// The 3D view drawn at a share of the window's size and scaled up: the UI over it stays drawn at
// the full size, pixel for pixel the same; the scene keeps its colours but not its pixels; the
// picture read back is the one the window shows, at the scale it was drawn at.
TEST_F(OffscreenSmokeTest, AScaledSceneIsScaledUpUnderTheUiAtFullSize) {
    engine::RegisterUiTypes();
    engine::RegisterRenderTypes();
    DriverAllocations quiet;
    {
        engine::DesktopHost desktop(*engine);
        std::string error;
        ASSERT_TRUE(desktop.Open(engine::DesktopOptions{}, &error)) << error;
        engine->Scenes().LoadScene("demo/Demo.json");
        engine::Renderer& renderer = *desktop.GetRenderer();
        // The inside of the coin (UI) and a row across the sphere's shadow edge (scene).
        const auto picture = [&] {
            std::vector<uint32_t> pixels;
            for (int y = 892; y < 908; ++y)
                for (int x = 38; x < 54; ++x) pixels.push_back(renderer.ReadPixel(x, y));
            for (int x = 150; x < 330; ++x) pixels.push_back(renderer.ReadPixel(x, 479));
            pixels.push_back(renderer.ReadPixel(270, 820));  // sky
            return pixels;
        };
        const size_t uiPixels = 16 * 16;
        desktop.Step(1.0 / 60.0);
        engine->GetTime().SetTimeScale(0);  // the same scene in every frame
        desktop.Step(1.0 / 60.0);
        const std::vector<uint32_t> full = picture();
        struct Case {
            float asked, drawn;
        };
        for (const Case c : {Case{0.5f, 0.5f}, Case{0.75f, 0.75f}, Case{0.2f, 0.5f}, Case{1.0f, 1.0f}}) {
            renderer.SetRenderScale(c.asked);
            desktop.Step(1.0 / 60.0);
            EXPECT_EQ(renderer.RenderScale(), c.drawn) << c.asked;
            const std::vector<uint32_t> scaled = picture();
            int uiChanged = 0, sceneChanged = 0;
            for (size_t i = 0; i < full.size(); ++i) (i < uiPixels ? uiChanged : sceneChanged) += scaled[i] != full[i];
            EXPECT_EQ(uiChanged, 0) << c.asked;
            if (c.drawn < 1)
                EXPECT_GT(sceneChanged, 4) << c.asked;
            else
                EXPECT_EQ(sceneChanged, 0);
            const Colour sky = Unpack(scaled.back()), fullSky = Unpack(full.back());
            EXPECT_NEAR(sky.b, fullSky.b, 3) << c.asked;
            EXPECT_NEAR(sky.r, fullSky.r, 3) << c.asked;
        }
        desktop.End();
    }
}

// A view of half the window's size is scaled up by repeating its pixels (each one a block of two by
// two, aligned to even window pixels); at any other share it is filtered, and its edges are filtered
// with themselves, not with the opposite edge.
TEST_F(OffscreenSmokeTest, AViewAtHalfSizeRepeatsItsPixelsAndOthersAreFilteredWithinTheirEdges) {
    struct Ratio {
        int sourceWidth, sourceHeight, width, height;
        bool repeats;
    };
    for (const Ratio r : {Ratio{540, 960, 1080, 1920, true}, Ratio{810, 1440, 1080, 1920, false},
                          Ratio{540, 961, 1080, 1920, false}, Ratio{541, 960, 1080, 1920, false},
                          Ratio{1080, 1920, 1080, 1920, true}, Ratio{0, 0, 1080, 1920, false}})
        EXPECT_EQ(engine::GlUpscalePass::Repeats(r.sourceWidth, r.sourceHeight, r.width, r.height), r.repeats)
            << r.sourceWidth << "x" << r.sourceHeight;

    engine::RegisterUiTypes();
    engine::RegisterRenderTypes();
    DriverAllocations quiet;
    {
        engine::DesktopHost desktop(*engine);
        std::string error;
        ASSERT_TRUE(desktop.Open(engine::DesktopOptions{}, &error)) << error;
        engine->Scenes().LoadScene("demo/Demo.json");
        engine::Renderer& renderer = *desktop.GetRenderer();
        desktop.Step(1.0 / 60.0);
        engine->GetTime().SetTimeScale(0);  // the same scene in every frame
        desktop.Step(1.0 / 60.0);
        // The sky's top row and the ground's bottom row, at full size.
        const int top = 959, bottom = 0;
        const Colour fullTop = Unpack(renderer.ReadPixel(270, top));
        const Colour fullBottom = Unpack(renderer.ReadPixel(270, bottom));

        renderer.SetRenderScale(0.5f);
        desktop.Step(1.0 / 60.0);
        // Two rows across the sphere's shadow edge, which fall in one row of view pixels.
        int changes = 0;
        for (int x = 150; x < 330; ++x) {
            const uint32_t pixel = renderer.ReadPixel(x, 478);
            EXPECT_EQ(renderer.ReadPixel(x, 479), pixel) << x;
            EXPECT_EQ(renderer.ReadPixel(x ^ 1, 478), pixel) << x;
            changes += renderer.ReadPixel(x + 1, 478) != pixel;
        }
        EXPECT_GT(changes, 4);  // the rows do cross an edge

        for (const float scale : {0.5f, 0.75f}) {
            renderer.SetRenderScale(scale);
            desktop.Step(1.0 / 60.0);
            const Colour scaledTop = Unpack(renderer.ReadPixel(270, top));
            const Colour scaledBottom = Unpack(renderer.ReadPixel(270, bottom));
            EXPECT_NEAR(scaledTop.r, fullTop.r, 3) << scale;
            EXPECT_NEAR(scaledTop.b, fullTop.b, 3) << scale;
            EXPECT_NEAR(scaledBottom.r, fullBottom.r, 3) << scale;
            EXPECT_NEAR(scaledBottom.g, fullBottom.g, 3) << scale;
        }
        desktop.End();
    }
}


// A frame's shadows are those of the scene as that frame draws it, whichever of the renderer's
// shadow maps it draws them into: the sphere moved from side to side between the window's frame
// and the picture read back of it casts its shadow where it is now, never where the frame before
// left it.
TEST_F(OffscreenSmokeTest, ShadowsFollowACasterMovedBetweenFrames) {
    engine::RegisterUiTypes();
    engine::RegisterRenderTypes();
    DriverAllocations quiet;
    {
        engine::DesktopHost desktop(*engine);
        std::string error;
        ASSERT_TRUE(desktop.Open(engine::DesktopOptions{}, &error)) << error;
        engine->Scenes().LoadScene("demo/Demo.json");
        engine::Renderer& renderer = *desktop.GetRenderer();
        engine::SceneObject* puff = engine->Find("Puff");
        ASSERT_NE(puff, nullptr);
        const engine::Vec3 home = puff->GetTransform()->Position();
        // The middle of the shadow on a row across it, from the pixels well darker than the ground.
        const auto shadowMiddle = [&] {
            const int ground = Unpack(renderer.ReadPixel(40, 360)).g;
            int sum = 0, count = 0;
            for (int x = 100; x < 380; ++x)
                if (Unpack(renderer.ReadPixel(x, 479)).g < ground * 7 / 10) sum += x, ++count;
            return count ? static_cast<float>(sum) / static_cast<float>(count) : -1.0f;
        };
        engine->GetTime().SetTimeScale(0);  // the sphere stays where it is put
        desktop.Step(1.0 / 60.0);
        const float middle = shadowMiddle();
        ASSERT_GT(middle, 0);
        for (const float side : {1.0f, -1.0f, 1.0f, -1.0f, 1.0f}) {
            puff->GetTransform()->SetPosition(home - engine::Vec3(side, 0, 0));
            desktop.Step(1.0 / 60.0);
            puff->GetTransform()->SetPosition(home + engine::Vec3(side, 0, 0));
            const float moved = shadowMiddle();
            EXPECT_GT((moved - middle) * side, 20) << "moved to " << side << ": shadow at " << moved << ", " << middle
                                                   << " at rest";
        }
        desktop.End();
    }
}
// The effects showcase: a confetti burst (with its sparks) over a lava patch with rising embers.
// Every effect is one draw call, and the lava glows and moves from frame to frame.
TEST_F(OffscreenSmokeTest, ParticleEffectsDrawInOneCallEachOverMovingLava) {
    engine::RegisterRenderTypes();
    engine::RegisterFxTypes();
    DriverAllocations quiet;
    {
        engine::DesktopHost desktop(*engine);
        std::string error;
        ASSERT_TRUE(desktop.Open(engine::DesktopOptions{}, &error)) << error;
        engine->Scenes().LoadScene("fx/FxShowcase.json");
        for (int i = 0; i < 15; ++i) desktop.Step(1.0 / 60.0);
        engine::Renderer& renderer = *desktop.GetRenderer();
        EXPECT_EQ(renderer.LastStats().particleDrawCalls, 3);  // confetti, sparks, embers
        EXPECT_GT(renderer.LastStats().particles, 300);

        // A row across the lava, near the bottom of the patch (below the burst): glowing, not lit.
        auto lavaRow = [&] {
            std::vector<Colour> row;
            for (int x = 130; x <= 410; x += 20) row.push_back(Unpack(renderer.ReadPixel(x, 430)));
            return row;
        };
        const std::vector<Colour> early = lavaRow();
        for (const Colour& c : early) {
            EXPECT_GT(c.r, 90);
            EXPECT_GT(c.r, c.b + 60);
        }
        for (int i = 0; i < 60; ++i) desktop.Step(1.0 / 60.0);
        const std::vector<Colour> later = lavaRow();
        int changed = 0;
        for (size_t i = 0; i < early.size(); ++i)
            changed += std::abs(early[i].r - later[i].r) + std::abs(early[i].g - later[i].g) > 30 ? 1 : 0;
        EXPECT_GT(changed, static_cast<int>(early.size()) / 2);  // embers passing change only a few
        desktop.End();
    }
}

// Two white "I"s over grey, the right one with a black outline and a red shadow down and to the
// right: across the middle of each stem, the plain one meets the grey straight away; the other is
// ringed by black on both sides, and red lies beyond the black on the shadow's side only.
TEST_F(OffscreenSmokeTest, TextOutlineAndShadowAreDrawnAroundTheGlyphs) {
    engine::RegisterUiTypes();
    DriverAllocations quiet;
    {
        engine::DesktopHost desktop(*engine);
        std::string error;
        ASSERT_TRUE(desktop.Open(engine::DesktopOptions{}, &error)) << error;
        auto* canvas = engine::SceneObject::Create("Canvas")->AddComponent<engine::Canvas>();
        auto place = [&](const char* name, engine::Vec2 centre, engine::Vec2 size) {
            auto* object = engine::SceneObject::Create(name, canvas->GetSceneObject());
            auto* rect = object->AddComponent<engine::RectTransform>();
            rect->SetSizeDelta(size);
            rect->SetAnchoredPosition(centre);
            return object;
        };
        place("Grey", engine::Vec2(0, 0), engine::Vec2(540, 960))->AddComponent<engine::Image>()->colour =
            engine::Rgba{0.5f, 0.5f, 0.5f, 1};
        auto makeI = [&](const char* name, float x) {
            auto* text =
                place(name, engine::Vec2(x, 0), engine::Vec2(200, 300))->AddComponent<engine::Text>();
            text->text = "I";
            text->fontSize = 240;  // 5 pixels per baked pixel: an outline and a shadow of a few baked pixels
            text->colour = engine::Rgba{1, 1, 1, 1};
            text->alignment = engine::TextAlignment::MiddleCenter;
            return text;
        };
        makeI("Plain", -135);
        auto* styled = makeI("Styled", 135);
        styled->outlineWidth = 10;
        styled->outlineColour = engine::Rgba{0, 0, 0, 1};
        styled->shadowOffset = engine::Vec2(15, -15);
        styled->shadowColour = engine::Rgba{1, 0, 0, 1};
        desktop.Step(1.0 / 60.0);
        engine::Renderer& renderer = *desktop.GetRenderer();
        constexpr int row = 480;
        // The stem: the white run around each text's centre.
        auto stem = [&](int centre) {
            int left = centre, right = centre;
            while (Unpack(renderer.ReadPixel(left - 1, row)).g > 250) --left;
            while (Unpack(renderer.ReadPixel(right + 1, row)).g > 250) ++right;
            return std::pair{left, right};
        };
        auto isGrey = [](Colour c) {
            return std::abs(c.r - 128) < 4 && std::abs(c.g - 128) < 4 && std::abs(c.b - 128) < 4;
        };
        auto isBlack = [](Colour c) { return c.r < 10 && c.g < 10 && c.b < 10; };
        auto isRed = [](Colour c) { return c.r > 245 && c.g < 10 && c.b < 10; };
        ASSERT_GT(Unpack(renderer.ReadPixel(135, row)).g, 250);
        const auto [plainLeft, plainRight] = stem(135);
        EXPECT_GT(plainRight - plainLeft, 15);
        EXPECT_TRUE(isGrey(Unpack(renderer.ReadPixel(plainLeft - 3, row))));
        EXPECT_TRUE(isGrey(Unpack(renderer.ReadPixel(plainRight + 3, row))));
        const auto [left, right] = stem(405);
        EXPECT_EQ(right - left, plainRight - plainLeft);
        for (int x : {left - 3, left - 8, right + 3, right + 8})
            EXPECT_TRUE(isBlack(Unpack(renderer.ReadPixel(x, row)))) << x;
        EXPECT_TRUE(isGrey(Unpack(renderer.ReadPixel(left - 14, row))));
        EXPECT_TRUE(isRed(Unpack(renderer.ReadPixel(right + 14, row))));
        EXPECT_TRUE(isGrey(Unpack(renderer.ReadPixel(right + 30, row))));
        desktop.End();
    }
}

}  // namespace
