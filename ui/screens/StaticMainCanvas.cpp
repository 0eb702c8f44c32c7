/*
 * Fetches the main canvas through the window system, which makes it on demand, and gives it the
 * window system's plane distance.
 */
#include "ui/screens/StaticMainCanvas.h"

#include "engine/ui/SafeAreaFitter.h"
#include "framework/Tolvar.h"
#include "ui/windows/WindowSystem.h"

namespace TolvarGames::Windows {

StaticMainCanvas* StaticMainCanvas::Main() {
    auto* windowSystem = Core::Tolvar::GetSystem<WindowSystem>();
    return windowSystem ? windowSystem->ForceGet<StaticMainCanvas>() : nullptr;
}

engine::RectTransform* StaticMainCanvas::SafeAreaRectTransform() {
    if (!safeAreaTransform) {
        // The transform found is kept for later calls. A search that finds no fitter leaves the
        // field empty, so the next call searches again.
        if (auto* fitter = GetComponentInChildren<engine::SafeAreaFitter>(true))
            safeAreaTransform = fitter->GetComponent<engine::RectTransform>();
    }
    return safeAreaTransform.Get();
}

void StaticMainCanvas::Initialize() {
    BaseWindow::Initialize();
    if (engine::Canvas* own = Canvas()) own->SetPlaneDistance(static_cast<float>(WindowSystem::PLANE_DISTANCE));
}

}  // namespace TolvarGames::Windows
