#include "cameras/BaseCameraTrigger.h"

#include "cameras/LevelCameraController.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "gameplay/body/PlayerController.h"

namespace TolvarGames::Cameras {

void BaseCameraTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!canEnter) return;
    if (!other.GetSceneObject()->GetComponentInParent<GamePlay::Player::PlayerController>()) return;
    canEnter = false;
    // Without a level camera in the scene the trigger only disarms.
    if (auto* camera = engine::FindFirstObjectOfType<LevelCameraController>()) Apply(*camera);
}

}  // namespace TolvarGames::Cameras
