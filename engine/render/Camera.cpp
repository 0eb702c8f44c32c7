/*
 * Converts points between world, viewport and screen space for a perspective camera, and keeps the
 * camera in the RenderRegistry while it is enabled. World points pass through the view and
 * projection matrices to the viewport, then through the pixel rectangle to the screen; the way
 * back rebuilds the point from the field of view without inverting the projection. No result is
 * cached, so a call uses the transform, fields and screen size of that moment.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

Vec2 Camera::ScreenSize() const {
    const Application& app = Engine::Current().GetApplication();
    return Vec2(static_cast<float>(app.ScreenWidth()), static_cast<float>(app.ScreenHeight()));
}

Vec4 Camera::PixelRect() const {
    Vec2 size = ScreenSize();
    return Vec4(viewport.x * size.x, viewport.y * size.y, viewport.z * size.x, viewport.w * size.y);
}

float Camera::Aspect() const {
    Vec4 rect = PixelRect();
    return rect.w > 0 ? rect.z / rect.w : 1.0f;
}

// Built from position and rotation alone, so the object's scale never stretches the view and
// view-space z stays in world units.
Mat4 Camera::ViewMatrix() const {
    const Transform& t = *GetTransform();
    Mat4 cameraToWorld = glm::translate(Mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(cameraToWorld);
}

Mat4 Camera::ProjectionMatrix() const {
    // Left-handed because forward is +Z, with clip depth from -w to w, the range Frustum is built
    // for.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClip, farClip);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    Vec4 view = ViewMatrix() * Vec4(world, 1);
    Vec4 clip = ProjectionMatrix() * view;
    // Behind the camera w is negative; the division still gives the mirrored point as other engines
    // do, and z tells the caller it is behind.
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return Vec3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z);
}

// Undoes WorldToViewportPoint by widening the view's half extents with point.z. At 60 degrees,
// aspect 2 and point (1, 0.5, 10), x is 1 * 0.577 * 2 * 10, about 11.55, and y is 0.
Vec3 Camera::ViewportToWorldPoint(const Vec3& point) const {
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float x = (point.x * 2 - 1) * halfHeight * Aspect() * point.z;
    const float y = (point.y * 2 - 1) * halfHeight * point.z;
    const Transform& t = *GetTransform();
    return t.Position() + t.Rotation() * Vec3(x, y, point.z);
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& point) const {
    Vec4 rect = PixelRect();
    return Vec3(rect.x + point.x * rect.z, rect.y + point.y * rect.w, point.z);
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& screen) const {
    Vec4 rect = PixelRect();
    return Vec3(rect.z > 0 ? (screen.x - rect.x) / rect.z : 0, rect.w > 0 ? (screen.y - rect.y) / rect.w : 0,
                screen.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

float Camera::FrustumHeightAt(float distance) const {
    return 2 * distance * std::tan(glm::radians(fieldOfView) * 0.5f);
}

void Camera::OnEnable() {
    RenderRegistry::Add(Engine::Current().Service<RenderRegistry>().cameras, this);
}
void Camera::OnDisable() {
    // Looked up and checked for null, so a camera can still be disabled when there is no registry
    // to leave.
    if (auto* registry = Engine::Current().FindService<RenderRegistry>())
        RenderRegistry::Remove(registry->cameras, this);
}

}  // namespace engine
