// An instanced mesh renderer draws all its copies in one call, each in its own colour, and is left
// out of a view that does not hold the box around its copies or when all of them stand beyond its
// draw distance, and draws its far mesh when all of them stand beyond its far distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/host/DesktopHost.h"
#include "engine/render/Camera.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "tests/support/DriverAllocations.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/OffscreenGl.h"

namespace {

using engine::Vec3;

class InstancedMeshTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        testsupport::UseOffscreenGl();
        EngineTest::SetUp();
    }
    // A row of `count` small boxes across the view at `z`, red on the left (-x), blue on the right.
    static engine::InstancedMeshRenderer* MakeRow(int count, float z) {
        auto* renderer = engine::SceneObject::Create("Row")->AddComponent<engine::InstancedMeshRenderer>();
        renderer->SetMesh(engine::Mesh::Box(Vec3(0.4f, 2.0f, 0.4f)));
        std::vector<engine::InstancedMeshRenderer::Instance> instances;
        for (int i = 0; i < count; ++i) {
            const float x = -4.0f + 8.0f * static_cast<float>(i) / static_cast<float>(count - 1);
            instances.push_back({glm::translate(engine::Mat4(1), Vec3(x, 0, z)),
                                 x < 0 ? engine::Rgba{1, 0, 0, 1} : engine::Rgba{0, 0, 1, 1}});
        }
        renderer->SetInstances(std::move(instances));
        return renderer;
    }
};

TEST_F(InstancedMeshTest, DrawsEveryCopyInOneCallInItsOwnColourAndCullsACopySetOutOfView) {
    testsupport::DriverAllocations quiet;
    {
        engine::DesktopHost desktop(*engine);
        std::string error;
        ASSERT_TRUE(desktop.Open(engine::DesktopOptions{}, &error)) << error;
        auto* camera = engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>();
        camera->clearColour = engine::Rgba{0, 0, 0, 1};
        camera->GetTransform()->SetPosition(Vec3(0, 0, -10));
        auto* sun = engine::SceneObject::Create("Sun")->AddComponent<engine::Light>();
        sun->GetTransform()->SetRotation(glm::quat(glm::radians(Vec3(30, 0, 0))));
        MakeRow(40, 0);
        MakeRow(25, -30);  // behind the camera
        desktop.Step(1.0 / 60.0);
        engine::Renderer& renderer = *desktop.GetRenderer();
        EXPECT_EQ(renderer.LastStats().instancedDrawCalls, 1);
        EXPECT_EQ(renderer.LastStats().instances, 40);
        // The middle row of the picture: the red boxes on one side, the blue ones on the other.
        int redLeft = 0, redRight = 0, blueLeft = 0, blueRight = 0;
        for (int x = 0; x < 540; x += 3) {
            const uint32_t pixel = renderer.ReadPixel(x, 480);
            const int r = static_cast<int>(pixel >> 24), b = static_cast<int>(pixel >> 8 & 255);
            if (r > 40 && b < 10) ++(x < 270 ? redLeft : redRight);
            if (b > 40 && r < 10) ++(x < 270 ? blueLeft : blueRight);
        }
        EXPECT_GT(redLeft + redRight, 5);
        EXPECT_GT(blueLeft + blueRight, 5);
        // The box on the middle of the row may show on both sides of the picture's middle.
        EXPECT_GT(redLeft, 5 * redRight);
        EXPECT_GT(blueRight, 5 * blueLeft);
        desktop.End();
    }
}

// A row 30 m in front of the camera (its nearest copies some 26 m) of rounded posts 2 m tall:
// drawn while its draw distance reaches them, left out when it falls short of them all. Its far
// mesh, the lower half of each post as a box of fewer triangles, is drawn once its far distance
// falls short of every copy, the fine mesh while it reaches any or without a far mesh; the
// picture shows which, as the far mesh leaves the upper half of the row empty.
TEST_F(InstancedMeshTest, ACopySetWhollyBeyondItsDrawDistanceIsNotDrawnAndBeyondItsFarDistanceDrawsItsFarMesh) {
    testsupport::DriverAllocations quiet;
    {
        engine::DesktopHost desktop(*engine);
        std::string error;
        ASSERT_TRUE(desktop.Open(engine::DesktopOptions{}, &error)) << error;
        auto* camera = engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>();
        camera->clearColour = engine::Rgba{0, 0, 0, 1};
        camera->GetTransform()->SetPosition(Vec3(0, 0, -10));
        engine::InstancedMeshRenderer* row = MakeRow(10, 20);
        row->SetMesh(engine::Mesh::Sphere(0.5f, 12, 6));
        for (Vec3& p : row->GetMesh()->positions) p *= Vec3(0.8f, 2.0f, 0.8f);  // 0.8 wide, 2 tall
        row->SetInstances(std::vector(row->Instances()));
        auto lowerHalf = engine::Mesh::Box(Vec3(0.8f, 1.0f, 0.8f));
        for (Vec3& p : lowerHalf->positions) p.y -= 0.5f;
        const int fine = static_cast<int>(row->GetMesh()->indices.size() / 3), coarse = 12;
        engine::Renderer& renderer = *desktop.GetRenderer();
        // Whether a row of pixels a third of a metre above or below the posts' middle shows them.
        const auto shown = [&](int y) {
            int lit = 0;
            for (int x = 0; x < 540; x += 2) lit += (renderer.ReadPixel(x, y) >> 8) != 0 ? 1 : 0;
            return lit > 10;
        };
        constexpr float kAll = std::numeric_limits<float>::infinity();
        struct Case {
            float drawDistance;
            bool farMesh;
            float farDistance;
            int triangles;  // each copy's, 0 when the set is left out
        };
        for (const Case& c : {Case{kAll, false, 0, fine}, Case{40, false, 0, fine}, Case{28, false, 0, fine},
                              Case{24, false, 0, 0}, Case{5, false, 0, 0}, Case{kAll, true, 40, fine},
                              Case{kAll, true, 28, fine}, Case{kAll, true, 24, coarse}, Case{kAll, true, 5, coarse},
                              Case{24, true, 5, 0}}) {
            SCOPED_TRACE("draw distance " + std::to_string(c.drawDistance) + ", far distance " +
                         (c.farMesh ? std::to_string(c.farDistance) : "none"));
            row->drawDistance = c.drawDistance;
            row->SetFarMesh(c.farMesh ? lowerHalf : nullptr, c.farDistance);
            desktop.Step(1.0 / 60.0);
            const int drawn = c.triangles > 0 ? 1 : 0;
            EXPECT_EQ(renderer.LastStats().instancedDrawCalls, drawn);
            EXPECT_EQ(renderer.LastStats().instances, 10 * drawn);
            EXPECT_EQ(renderer.LastStats().triangles, 10 * c.triangles);
            const bool above = shown(480 - 9), below = shown(480 + 9);
            EXPECT_EQ(above && below, c.triangles == fine);
            EXPECT_EQ(above || below, drawn == 1);
        }
        desktop.End();
    }
}

}  // namespace
