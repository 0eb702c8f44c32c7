/*
 * Keeps the list of registered windows and finishes a freshly instantiated window before Create
 * hands it out. Add refuses nulls and duplicates, and Remove also sweeps out destroyed windows.
 * The order of the list matters, because Get searches it from the end.
 */
#include "ui/windows/WindowSystem.h"

#include <algorithm>

#include "cameras/CameraSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace TolvarGames::Windows {

void WindowSystem::Add(IWindow* panel) {
    if (!panel) return;
    // Adding a window again leaves it at its old position, so it does not become the newest one
    // for Get.
    if (std::find(windows.begin(), windows.end(), panel) == windows.end()) windows.emplace_back(panel);
}

void WindowSystem::Remove(IWindow* panel) {
    // Destroyed windows read empty; they go too.
    std::erase_if(windows, [panel](const engine::Ref<IWindow>& window) { return !window || window == panel; });
}

IWindow* WindowSystem::Place(engine::SceneObject& instance) {
    auto* window = instance.GetComponent<IWindow>();
    if (!window) {
        engine::Log::Error("The template '" + instance.Name() + "' has no window on its root.");
        // Without a window on its root the instance is of no use to Create, which then returns
        // null.
        engine::Destroy(&instance);
        return nullptr;
    }
    if (engine::RectTransform* rect = window->RectTransform())
        rect->GetSceneObject()->SetSiblingIndex(static_cast<size_t>(-1));
    engine::Canvas* canvas = window->Canvas();
    if (canvas && window->CameraRenderMode() == engine::CanvasRenderMode::ScreenSpaceCamera) {
        canvas->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(Core::Tolvar::GetSystem<Cameras::CameraSystem>()->UICamera());
        canvas->SetPlaneDistance(static_cast<float>(PLANE_DISTANCE));
    }
    return window;
}

}  // namespace TolvarGames::Windows
