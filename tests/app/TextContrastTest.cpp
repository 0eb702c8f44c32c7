// Every text that sits over the 3D view stands out from what lies right around it, on every
// catalogue level: the level played in the window (SDL's off-screen driver) as `puffrun --level
// LevelN --autoplay` plays it, a picture taken on its ready screen (without the autoplay, whose
// first tap takes the tutorial away) and one three seconds into the run. For each text drawn fully
// shown and not on an opaque panel or button, the glyphs' pixels are found by drawing the same frame
// again with the texts' fill colours flipped (what changes is the fill; an outline or a shadow
// stays), and the ring of pixels just outside them (a few pixels wide: the outline where there is
// one, else the view) is compared with the fill by WCAG's contrast ratio of sRGB relative
// luminances, (L1 + 0.05) / (L2 + 0.05), which must reach 4.5.
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoplayPlayer.h"
#include "app/GameTypes.h"
#include "app/LevelLoading.h"
#include "app/PlayerOnRoad.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/host/DesktopHost.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistry.h"
#include "flow/levels/LevelSystem.h"
#include "framework/Tolvar.h"
#include "gameplay/road/PlayerRoadFollower.h"
#include "tests/support/DriverAllocations.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/OffscreenGl.h"

namespace apptest {
namespace {

using testsupport::DriverAllocations;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kMinimumContrast = 4.5;
// How far out from the glyphs' edge the ring reaches, in pixels of the 540x960 window: about the
// stroke of the smaller HUD digits.
constexpr int kRingPixels = 3;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // rows from the top
    const unsigned char* At(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
    }
};

Picture Load(const std::filesystem::path& file) {
    Picture picture;
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &picture.width, &picture.height, &channels, 3);
    if (!data) return picture;
    picture.rgb.assign(data,
                       data + static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3);
    stbi_image_free(data);
    return picture;
}

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
double Luminance(const unsigned char* rgb) {
    return 0.2126 * Linear(rgb[0] / 255.0) + 0.7152 * Linear(rgb[1] / 255.0) +
           0.0722 * Linear(rgb[2] / 255.0);
}
double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A text as the frame drew it, and its rectangle in the picture (pixels, rows from the top).
struct Shown {
    engine::Text* text;
    engine::Rgba fill;     // as authored, restored after the flipped frame
    engine::Rgba flipped;  // each channel moved to the far end
    int x0, y0, x1, y1;
};

struct Box {
    float x0, y0, x1, y1;  // screen pixels, y up
    bool Contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

Box ScreenBox(const engine::Canvas& canvas, const engine::RectTransform& rect) {
    engine::Vec3 world[4];
    rect.GetWorldCorners(world);
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::Vec3& corner : world) {
        const engine::Vec3 s = canvas.WorldToScreenPoint(corner);
        box = Box{std::min(box.x0, s.x), std::min(box.y0, s.y), std::max(box.x1, s.x), std::max(box.y1, s.y)};
    }
    return box;
}

// The canvases' images and fully shown texts, in drawing order.
struct Drawn {
    engine::Text* text;  // null for an image
    Box box;
    float alpha;
};
void Collect(engine::SceneObject& object, const engine::CanvasGroup::State& outer,
             const engine::Canvas& canvas, std::vector<Drawn>& drawn) {
    if (!object.ActiveInHierarchy()) return;
    engine::CanvasGroup::State state = outer;
    if (auto* group = object.GetComponent<engine::CanvasGroup>()) state = group->Apply(outer);
    if (state.alpha <= 0) return;
    if (auto* rect = object.GetComponent<engine::RectTransform>()) {
        auto* image = object.GetComponent<engine::Image>();
        if (image && image->IsActiveAndEnabled() && image->colour.a * state.alpha > 0.01f)
            drawn.push_back({nullptr, ScreenBox(canvas, *rect), image->colour.a * state.alpha});
        auto* text = object.GetComponent<engine::Text>();
        if (text && text->IsActiveAndEnabled() && !text->text.empty() &&
            text->colour.a * state.alpha >= 0.99f)
            drawn.push_back({text, ScreenBox(canvas, *rect), 1});
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) Collect(*object.GetChild(i), state, canvas, drawn);
}

struct Measured {
    std::string text;
    double fill = 0, ring = 0, contrast = 0;
    size_t fillPixels = 0, ringPixels = 0;
};

class TextContrastTest : public testsupport::EngineTest, public ::testing::WithParamInterface<int> {
protected:
    static constexpr int width = 540, height = 960;

    std::filesystem::path ContentRoot() const override { return PUFFRUN_CONTENT_DIR; }
    std::string Level() const { return "Level" + std::to_string(GetParam()); }

    // The window, and the game started at this catalogue level as `puffrun --level` starts it.
    void Open(engine::DesktopHost& desktop) {
        testsupport::UseOffscreenGl();
        puffrun::RegisterGameTypes();
        engine::DesktopOptions options;
        options.width = width;
        options.height = height;
        options.vsync = false;
        std::string error;
        ASSERT_TRUE(desktop.Open(options, &error)) << error;
        engine->LoadProjectSettings();
        engine->Scenes().LoadScene(engine->Scenes().BuildList().front());
        auto* levels = TolvarGames::Core::Tolvar::FindSystem<TolvarGames::Levels::LevelSystem>();
        ASSERT_NE(levels, nullptr);
        ASSERT_TRUE(puffrun::StartAt(*levels, Level()));
    }

    std::vector<Shown> TextsOverTheView() {
        auto& registry = engine->Service<engine::UiRegistry>();
        registry.LayoutAll();
        std::vector<engine::Canvas*> canvases;
        registry.SortedRootCanvases(canvases);
        std::vector<Drawn> drawn;
        for (engine::Canvas* canvas : canvases) {
            engine::CanvasGroup::State outside;
            if (engine::SceneObject* parent = canvas->GetSceneObject()->Parent())
                outside = engine::CanvasGroup::Resolve(*parent);
            Collect(*canvas->GetSceneObject(), outside, *canvas, drawn);
        }
        // A text is over the view unless an opaque image drawn before it (a panel, a button) lies
        // under its centre; one with any image drawn over it (a screen fading away) is not counted.
        std::vector<Shown> shown;
        const int margin = kRingPixels + 2;
        for (size_t i = 0; i < drawn.size(); ++i) {
            engine::Text* text = drawn[i].text;
            const Box& box = drawn[i].box;
            if (!text) continue;
            const float cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
            auto under = [&](const Drawn& d) { return !d.text && d.box.Contains(cx, cy); };
            if (std::any_of(drawn.begin(), drawn.begin() + static_cast<std::ptrdiff_t>(i),
                            [&](const Drawn& d) { return under(d) && d.alpha >= 0.99f; }) ||
                std::any_of(drawn.begin() + static_cast<std::ptrdiff_t>(i) + 1, drawn.end(), under))
                continue;
            auto far = [](float c) { return c > 0.5f ? 0.0f : 1.0f; };
            Shown s{
                text,
                text->colour,
                engine::Rgba{far(text->colour.r), far(text->colour.g), far(text->colour.b), text->colour.a},
                std::max(0, static_cast<int>(box.x0) - margin),
                std::max(0, height - static_cast<int>(box.y1) - margin),
                std::min(width, static_cast<int>(box.x1) + margin + 1),
                std::min(height, height - static_cast<int>(box.y0) + margin + 1)};
            if (s.x0 < s.x1 && s.y0 < s.y1) shown.push_back(s);
        }
        return shown;
    }

    // The picture of the frame just drawn, as it is and with the texts' fills flipped.
    std::vector<Measured> Measure(engine::DesktopHost& desktop, const std::string& name) {
        std::vector<Shown> shown = TextsOverTheView();
        engine::Renderer& renderer = *desktop.GetRenderer();
        const auto asIs = dataDir / (name + ".png"), flipped = dataDir / (name + "-flipped.png");
        std::string error;
        EXPECT_TRUE(renderer.SaveScreenshot(asIs.string(), &error)) << error;
        for (Shown& s : shown) s.text->colour = s.flipped;
        renderer.Render(width, height);
        EXPECT_TRUE(renderer.SaveScreenshot(flipped.string(), &error)) << error;
        for (Shown& s : shown) s.text->colour = s.fill;
        const Picture a = Load(asIs), b = Load(flipped);
        EXPECT_EQ(a.width, width);
        EXPECT_EQ(b.width, width);
        std::vector<Measured> results;
        if (a.width != width || b.width != width) return results;
        if (const char* keep = std::getenv("PUFFRUN_CONTRAST_SHOTS")) {
            std::filesystem::copy_file(asIs, std::filesystem::path(keep) / asIs.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        for (const Shown& s : shown) results.push_back(MeasureText(s, a, b));
        return results;
    }

    // The fill's share of each pixel is how much of the flip reached it.
    static Measured MeasureText(const Shown& s, const Picture& a, const Picture& b) {
        const int w = s.x1 - s.x0, h = s.y1 - s.y0;
        std::vector<float> fill(static_cast<size_t>(w) * static_cast<size_t>(h));
        const float span[3] = {std::abs(s.fill.r - s.flipped.r), std::abs(s.fill.g - s.flipped.g),
                               std::abs(s.fill.b - s.flipped.b)};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char* p = a.At(s.x0 + x, s.y0 + y);
                const unsigned char* q = b.At(s.x0 + x, s.y0 + y);
                float share = 0;
                for (int c = 0; c < 3; ++c)
                    share = std::max(share, std::abs(p[c] - q[c]) / (255.0f * span[c]));
                fill[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = share;
            }
        auto at = [&](int x, int y) {
            return fill[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        };
        Measured m;
        m.text = s.text->text;
        double fillSum = 0, ringSum = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double luminance = Luminance(a.At(s.x0 + x, s.y0 + y));
                if (at(x, y) >= 0.9f) {
                    fillSum += luminance;
                    ++m.fillPixels;
                    continue;
                }
                if (at(x, y) > 0.1f) continue;  // the glyph's smoothed edge: neither
                bool nearGlyph = false;
                for (int dy = -kRingPixels; dy <= kRingPixels && !nearGlyph; ++dy)
                    for (int dx = -kRingPixels; dx <= kRingPixels && !nearGlyph; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        nearGlyph = dx * dx + dy * dy <= kRingPixels * kRingPixels && nx >= 0 && ny >= 0 &&
                                    nx < w && ny < h && at(nx, ny) >= 0.5f;
                    }
                if (!nearGlyph) continue;
                ringSum += luminance;
                ++m.ringPixels;
            }
        if (m.fillPixels == 0 || m.ringPixels == 0) return m;
        m.fill = fillSum / static_cast<double>(m.fillPixels);
        m.ring = ringSum / static_cast<double>(m.ringPixels);
        m.contrast = Contrast(m.fill, m.ring);
        return m;
    }

    static void Check(const std::vector<Measured>& texts, const std::string& where) {
        for (const Measured& m : texts) {
            std::printf("%-16s %-18s fill %.3f ring %.3f contrast %5.2f (%zu fill, %zu ring pixels)\n",
                        where.c_str(), ("\"" + m.text + "\"").c_str(), m.fill, m.ring, m.contrast,
                        m.fillPixels, m.ringPixels);
            if (m.fillPixels == 0) continue;  // nothing of it on the screen
            EXPECT_GT(m.ringPixels, m.fillPixels / 4) << where << ": \"" << m.text << "\"";
            EXPECT_GE(m.contrast, kMinimumContrast) << where << ": \"" << m.text << "\"";
        }
    }
};

TEST_P(TextContrastTest, TextsOnTheReadyScreenStandOut) {
    DriverAllocations quiet;
    {
        engine::DesktopHost desktop(*engine);
        ASSERT_NO_FATAL_FAILURE(Open(desktop));
        // No autoplay: the first tap would take the tutorial away as soon as it is shown.
        for (int frame = 0; frame < 600 && TextsOverTheView().empty(); ++frame) desktop.Step(kFrame);
        const std::vector<Measured> texts = Measure(desktop, Level() + "-ready");
        EXPECT_FALSE(texts.empty()) << "the tutorial's text is shown";
        Check(texts, Level() + " ready");
        desktop.End();
    }
}

TEST_P(TextContrastTest, TextsOfTheRunStandOut) {
    DriverAllocations quiet;
    {
        engine::DesktopHost desktop(*engine);
        ASSERT_NO_FATAL_FAILURE(Open(desktop));
        puffrun::AutoplayPlayer autoplay(*engine);
        auto running = [&] {
            auto* player = engine->FindFirstObjectOfType<TolvarGames::GamePlay::Road::PlayerRoadFollower>();
            return player && puffrun::ControllingMarker(*player) != nullptr;
        };
        for (int frame = 0; frame < 900 && !running(); ++frame) desktop.Step(kFrame);
        ASSERT_TRUE(running()) << "the autoplay never started the run";
        for (int frame = 0; frame < 180; ++frame) desktop.Step(kFrame);
        const std::vector<Measured> texts = Measure(desktop, Level() + "-run");
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const Measured& m) {
            return m.text == "Level " + std::to_string(GetParam());
        })) << "the level's number is measured";
        Check(texts, Level() + " run");
        desktop.End();
    }
}

INSTANTIATE_TEST_SUITE_P(CatalogueLevels, TextContrastTest, ::testing::Range(1, 13),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace apptest
