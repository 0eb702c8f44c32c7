// Culling by the camera's frustum and the shadow map's fit to what the camera sees, without GL: a
// runner's camera 6 units above the ground looking down the road, the sun from above and behind.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Frustum.h"
#include "engine/render/ShadowFit.h"

namespace {

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

constexpr int kMapSize = 1024;
const Vec3 kSun = glm::normalize(Vec3(-0.4f, -0.77f, 0.5f));

Mat4 CameraAt(const Vec3& eye, const Vec3& target, float farClip) {
    return glm::perspectiveLH_NO(glm::radians(60.0f), 540.0f / 960.0f, 0.3f, farClip) *
           glm::lookAtLH(eye, target, Vec3(0, 1, 0));
}

// Where a world point lands in the shadow map: texels across and down, and depth in 0..1.
Vec3 MapPoint(const Mat4& lightViewProjection, const Vec3& world) {
    const Vec4 clip = lightViewProjection * Vec4(world, 1);
    return (Vec3(clip) / clip.w * 0.5f + 0.5f) * Vec3(kMapSize, kMapSize, 1);
}

bool InMap(const Vec3& p) {
    return p.x >= 0 && p.x <= kMapSize && p.y >= 0 && p.y <= kMapSize && p.z >= 0 && p.z <= 1;
}

TEST(FrustumTest, LeavesOutOnlySpheresWhollyOutside) {
    const engine::Frustum frustum(CameraAt(Vec3(0, 6, -9), Vec3(0, 1, 6), 100));
    struct Case {
        Vec3 centre;
        float radius;
        bool seen;
    } cases[] = {
        {{0, 1, 10}, 0.5f, true},     // on the road ahead
        {{0, 1, -30}, 2, false},      // behind the camera
        {{0, 1, 150}, 10, false},     // past the far plane
        {{40, 1, 10}, 2, false},      // far to the side
        {{40, 1, 10}, 40, true},      // reaching into view from the side
        {{0, 0, 40}, 141, true},      // a ground plane round the camera
    };
    for (const Case& c : cases)
        EXPECT_EQ(frustum.MaySee(c.centre, c.radius), c.seen) << c.centre.x << " " << c.centre.y << " " << c.centre.z;
}

TEST(ShadowFitTest, HoldsTheGroundInViewAndOnlyTheCastersThatShadeIt) {
    const Vec3 eye(0, 6, -9);
    engine::ShadowFit fit(CameraAt(eye, Vec3(0, 1, 6), 45), kSun, 0, 3);
    ASSERT_FALSE(fit.Empty());
    EXPECT_TRUE(fit.AddCaster(Vec3(-0.5f, 0, 9.5f), Vec3(0.5f, 2, 10.5f)));    // a post on the road
    EXPECT_FALSE(fit.AddCaster(Vec3(80, 0, 10), Vec3(81, 2, 11)));            // far beside the road
    EXPECT_FALSE(fit.AddCaster(Vec3(-1, 0, 200), Vec3(1, 2, 202)));           // far ahead, past the shadows
    // High up between the sun and the road: the map's depth grows to hold it.
    const Vec3 cloudLow = Vec3(0, 10, 20) - kSun * 20.0f, cloudHigh = cloudLow + Vec3(1);
    EXPECT_TRUE(fit.AddCaster(cloudLow, cloudHigh));
    const Mat4 light = fit.ViewProjection(kMapSize);
    EXPECT_TRUE(InMap(MapPoint(light, cloudLow)));
    // The road from just ahead of the camera to the shadow distance, across its width.
    for (float z : {-2.0f, 5.0f, 20.0f, 30.0f})
        for (float x : {-3.0f, 0.0f, 3.0f}) EXPECT_TRUE(InMap(MapPoint(light, Vec3(x, 0, z)))) << x << " " << z;
}

TEST(ShadowFitTest, TheSkyTakesNoRoomInTheMap) {
    // Fitted to the whole view slice, sky included, the same stretch of road gets fewer texels.
    const Mat4 camera = CameraAt(Vec3(0, 6, -9), Vec3(0, 1, 6), 45);
    const auto texelsAlongRoad = [&](float highY) {
        const Mat4 light = engine::ShadowFit(camera, kSun, 0, highY).ViewProjection(kMapSize);
        return glm::distance(Vec3(MapPoint(light, Vec3(0, 0, 5))), MapPoint(light, Vec3(0, 0, 15)));
    };
    EXPECT_GT(texelsAlongRoad(3), 1.15f * texelsAlongRoad(1000));
}

TEST(ShadowFitTest, TexelsStayOnTheGroundWhileTheCameraRuns) {
    const Vec3 post(1, 0, 14);
    const auto fitted = [&](float run) {
        engine::ShadowFit fit(CameraAt(Vec3(0, 6, -9 + run), Vec3(0, 1, 6 + run), 45), kSun, 0, 3);
        return MapPoint(fit.ViewProjection(kMapSize), post);
    };
    const Vec3 start = fitted(0);
    for (float run : {0.013f, 0.37f, 1.9f}) {
        const Vec3 moved = fitted(run);
        // The map moved by whole texels under the post, so its shadow samples the same depths.
        EXPECT_NEAR(moved.x - start.x, std::round(moved.x - start.x), 1e-2) << run;
        EXPECT_NEAR(moved.y - start.y, std::round(moved.y - start.y), 1e-2) << run;
    }
}

TEST(ShadowFitTest, IsEmptyWhenTheCameraSeesNoReceiver) {
    // High above the scene looking up: nothing between heights 0 and 3 is in view.
    engine::ShadowFit fit(CameraAt(Vec3(0, 50, 0), Vec3(0, 80, 10), 45), kSun, 0, 3);
    EXPECT_TRUE(fit.Empty());
    EXPECT_FALSE(fit.AddCaster(Vec3(-1, 0, -1), Vec3(1, 2, 1)));
}

}  // namespace
