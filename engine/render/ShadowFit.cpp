#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// The box grows in steps of this share of its size, so it keeps one size over many frames.
constexpr float kSizeStep = 1.0f / 16.0f;

// The light's rotation alone: light space has +z along the light.
Mat4 LightView(const Vec3& direction) {
    const Vec3 up = std::abs(direction.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    return glm::lookAtLH(Vec3(0), direction, up);
}

// Widens [low, high] to a whole number of size steps and moves it to whole texels.
void Snap(float& low, float& high, int mapSize) {
    const float extent = std::max(high - low, 1e-3f);
    // The step is a power of two, so that sizes near each other share it.
    const float step = std::exp2(std::ceil(std::log2(extent * kSizeStep)));
    const float size = std::ceil((extent + 2 * extent / static_cast<float>(mapSize)) / step) * step;
    const float texel = size / static_cast<float>(mapSize);
    low = std::floor(low / texel) * texel;
    high = low + size;
}

}  // namespace

ShadowFit::ShadowFit(const Mat4& sliceViewProjection, const Vec3& lightDirection, float lowY, float highY)
    : lightView_(LightView(glm::normalize(lightDirection))) {
    const Mat4 toWorld = glm::inverse(sliceViewProjection);
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const Vec4 p = toWorld * Vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
        corners[static_cast<size_t>(i)] = Vec3(p) / p.w;
    }
    auto add = [&](const Vec3& world) {
        const Vec3 p = Vec3(lightView_ * Vec4(world, 1));
        if (empty_) {
            boxLow_ = boxHigh_ = p;
            empty_ = false;
        } else {
            boxLow_ = glm::min(boxLow_, p);
            boxHigh_ = glm::max(boxHigh_, p);
        }
    };
    // The slice clipped to the slab of heights: its corners inside, and where its edges cross the
    // slab's two planes.
    for (const Vec3& c : corners)
        if (c.y >= lowY && c.y <= highY) add(c);
    for (int a = 0; a < 8; ++a)
        for (int bit = 1; bit < 8; bit <<= 1) {
            if (a & bit) continue;
            const Vec3& from = corners[static_cast<size_t>(a)];
            const Vec3& to = corners[static_cast<size_t>(a | bit)];
            for (float y : {lowY, highY})
                if ((from.y - y) * (to.y - y) < 0) add(glm::mix(from, to, (y - from.y) / (to.y - from.y)));
        }
}

bool ShadowFit::AddCaster(const Vec3& low, const Vec3& high) {
    if (empty_) return false;
    Vec3 casterLow(0), casterHigh(0);
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z);
        const Vec3 p = Vec3(lightView_ * Vec4(corner, 1));
        casterLow = i == 0 ? p : glm::min(casterLow, p);
        casterHigh = i == 0 ? p : glm::max(casterHigh, p);
    }
    // Beside the box, or wholly beyond what it holds as seen from the light: no shadow in view.
    if (casterHigh.x < boxLow_.x || casterLow.x > boxHigh_.x || casterHigh.y < boxLow_.y ||
        casterLow.y > boxHigh_.y || casterLow.z > boxHigh_.z)
        return false;
    boxLow_.z = std::min(boxLow_.z, casterLow.z);
    return true;
}

Mat4 ShadowFit::ViewProjection(int mapSize) const {
    float left = boxLow_.x, right = boxHigh_.x, bottom = boxLow_.y, top = boxHigh_.y;
    Snap(left, right, mapSize);
    Snap(bottom, top, mapSize);
    const float margin = DepthMargin();
    return glm::orthoLH_NO(left, right, bottom, top, boxLow_.z - margin, boxHigh_.z + margin) * lightView_;
}

float ShadowFit::DepthMargin() const {
    return 0.01f * (boxHigh_.z - boxLow_.z) + 0.01f;
}

float ShadowFit::DepthRange() const {
    return boxHigh_.z - boxLow_.z + 2 * DepthMargin();
}

}  // namespace engine
