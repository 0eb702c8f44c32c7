#pragma once
// A perspective camera looking along its object's forward direction (+Z), with +Y up.
// Screen points are pixels from the bottom-left corner with y up; their z is the distance in front
// of the camera along its forward axis. Viewport points are the same in 0..1 of the camera's
// viewport rectangle. The conversions need no graphics device, so they work headless too.
//   {"type": "Engine.Camera", "fields": {"fieldOfView": 60, "clearColour": "#87ceeb", "depth": 0}}
#include <array>
#include <string_view>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace engine {

enum class CameraClear { SolidColour, DepthOnly, Nothing };

template <>
struct EnumNames<CameraClear> {
    static constexpr std::array values{std::pair{CameraClear::SolidColour, std::string_view("SolidColour")},
                                       std::pair{CameraClear::DepthOnly, std::string_view("DepthOnly")},
                                       std::pair{CameraClear::Nothing, std::string_view("Nothing")}};
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    CameraClear clear = CameraClear::SolidColour;
    Rgba clearColour{0.53f, 0.81f, 0.92f, 1};
    // Cameras draw in increasing depth; a later one draws over an earlier one.
    float depth = 0;
    // When false the camera draws no meshes (a camera only for UI canvases).
    bool drawScene = true;
    Vec4 viewport{0, 0, 1, 1};  // x, y, width, height in 0..1 of the screen

    // The screen size the conversions use: the application's screen unless set (tests, off-screen).
    Vec2 ScreenSize() const;
    // The viewport in screen pixels: x, y, width, height.
    Vec4 PixelRect() const;
    float Aspect() const;

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewportPoint) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewportPoint) const;
    // Height in world units of the view at `distance` in front of the camera.
    float FrustumHeightAt(float distance) const;

    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(FieldSet<Camera>& fields) {
        fields.Optional("fieldOfView", &Camera::fieldOfView)
            .Optional("nearClip", &Camera::nearClip)
            .Optional("farClip", &Camera::farClip)
            .Optional("clear", &Camera::clear)
            .Optional("clearColour", &Camera::clearColour)
            .Optional("depth", &Camera::depth)
            .Optional("drawScene", &Camera::drawScene)
            .Optional("viewport", &Camera::viewport);
    }
};

}  // namespace engine
