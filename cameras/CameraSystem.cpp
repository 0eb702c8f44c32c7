/*
 * Resolves the two tagged cameras through one shared look-up, and builds the point conversion and
 * the shake on it. Authored references are used as they are while their camera lives; the tag
 * matters only when a reference reads empty.
 */
#include "cameras/CameraSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenEngine.h"

namespace TolvarGames::Cameras {

engine::Camera* CameraSystem::Refresh(engine::Ref<engine::Camera>& cached, const char* tag) {
    // A miss is not remembered: while no camera carries the tag, every call repeats the search.
    if (!cached) {
        engine::SceneObject* tagged = engine::Engine::Current().FindWithTag(tag);
        cached = tagged ? tagged->GetComponent<engine::Camera>() : nullptr;
    }
    return cached.Get();
}

engine::Camera* CameraSystem::MainCamera() {
    return Refresh(mainCamera, kMainCameraTag);
}
engine::Camera* CameraSystem::UICamera() {
    return Refresh(uiCamera, kUICameraTag);
}

engine::Vec3 CameraSystem::FromMainWorldPointToUIWorldPoint(const engine::Vec3& position) {
    engine::Camera* main = MainCamera();
    engine::Camera* ui = UICamera();
    if (!main || !ui) return position;
    return ui->ScreenToWorldPoint(main->WorldToScreenPoint(position));
}

void CameraSystem::Shake(engine::Camera* camera, float duration, float strength, int vibrato, int randomness,
                         bool fadeOut) {
    if (!camera) camera = MainCamera();
    if (!camera) return;
    engine::Transform* transform = camera->GetTransform();
    auto& tweens = engine::Engine::Current().Service<engine::TweenEngine>();
    // Both kills come before the pose is read below. Otherwise a shake begun during another would
    // record a displaced pose and return the camera to that.
    tweens.Kill(transform, true);
    tweens.Kill(camera, true);

    const engine::Vec3 position = transform->Position();
    const engine::Quat rotation = transform->Rotation();
    // The callback holds a reference rather than the raw pointer, because the camera can be
    // destroyed before the shake ends.
    engine::Ref<engine::Transform> shaken(transform);
    engine::TransformTweens::ShakePosition(*transform, duration, strength, vibrato,
                                           static_cast<float>(randomness), fadeOut)
        .OnComplete([shaken, position, rotation] {
            if (shaken) shaken->SetPositionAndRotation(position, rotation);
        });
}

}  // namespace TolvarGames::Cameras
