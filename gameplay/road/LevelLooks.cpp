/*
 * Swaps the scene's shared render values for the level's own while the component is enabled.
 * OnEnable notes each value just before overwriting it and keeps the notes in saved_, which
 * OnDisable writes back and then clears. Road and water colours go to renderers in this object's
 * own hierarchy and are not noted or restored.
 */
#include "gameplay/road/LevelLooks.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "gameplay/road/RoadSurface.h"

namespace TolvarGames::GamePlay::Road {

void LevelLooks::OnEnable() {
    engine::Engine& engine = engine::Engine::Current();
    Saved saved;
    if (engine::SceneObject* cameraObject = engine.FindWithTag(kCameraTag))
        if (auto* camera = cameraObject->GetComponent<engine::Camera>()) {
            saved.camera = camera;
            saved.clearColour = camera->clearColour;
            camera->clearColour = skyColour;
        }
    if (auto* settings = engine.FindFirstObjectOfType<engine::RenderSettings>()) {
        saved.settings = settings;
        saved.ambient = settings->ambient;
        saved.fogColour = settings->fogColour;
        saved.fogStart = settings->fogStart;
        saved.fogEnd = settings->fogEnd;
        settings->ambient = ambient;
        settings->fogColour = skyColour;
        settings->fogStart = fogStart;
        // The fog's end is kept from falling before its start: fogStart 30 with fogEnd 20 gives 30
        // for both.
        settings->fogEnd = std::max(fogEnd, fogStart);
    }
    if (auto* sun = engine.FindFirstObjectOfType<engine::Light>()) {
        saved.sun = sun;
        saved.sunColour = sun->colour;
        saved.sunIntensity = sun->intensity;
        sun->colour = sunColour;
        sun->intensity = sunIntensity;
    }
    if (engine::SceneObject* groundObject = engine.Find(kGroundName))
        if (auto* ground = groundObject->GetComponent<engine::MeshRenderer>()) {
            saved.ground = ground;
            saved.groundColour = ground->material.colour;
            ground->material.colour = groundColour;
        }
    // Whatever was not found stays a null reference here, which OnDisable skips. When levels
    // change, the old one has to be disabled before the new one is enabled, or the new one would
    // note the old level's looks as the scene's own.
    saved_ = saved;
    for (RoadSurface* surface : GetSceneObject()->GetComponentsInChildren<RoadSurface>(true))
        if (auto* renderer = surface->GetComponent<engine::MeshRenderer>())
            if (!renderer->material.emissive && !renderer->material.emissiveAnimation.enabled)
                renderer->material.colour = roadColour;
    TintWater(*GetSceneObject());
}

// Visits the given object and then its whole subtree. A match does not end the descent, so water
// nested under water is tinted too.
void LevelLooks::TintWater(engine::SceneObject& object) const {
    if (object.Name() == kWaterName)
        if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) renderer->material.colour = waterColour;
    for (size_t i = 0; i < object.ChildCount(); ++i) TintWater(*object.GetChild(i));
}

void LevelLooks::OnDisable() {
    // Without saved values there is nothing to undo, and the reset at the end keeps a repeated
    // disable from writing old values over newer ones.
    if (!saved_) return;
    if (saved_->camera) saved_->camera->clearColour = saved_->clearColour;
    if (saved_->settings) {
        saved_->settings->ambient = saved_->ambient;
        saved_->settings->fogColour = saved_->fogColour;
        saved_->settings->fogStart = saved_->fogStart;
        saved_->settings->fogEnd = saved_->fogEnd;
    }
    if (saved_->sun) {
        saved_->sun->colour = saved_->sunColour;
        saved_->sun->intensity = saved_->sunIntensity;
    }
    if (saved_->ground) saved_->ground->material.colour = saved_->groundColour;
    saved_.reset();
}

}  // namespace TolvarGames::GamePlay::Road
