/*
 * Finds the safe area that tutorials are parented to, and sets the plane distance of the window's
 * own canvas at initialization.
 */
#include "ui/screens/StaticMainCanvas.h"

#include "engine/ui/SafeAreaFitter.h"
#include "ui/windows/WindowSystem.h"

namespace TolvarGames::Windows {

engine::RectTransform* StaticMainCanvas::SafeAreaRectTransform() {
    if (!safeAreaTransform) {
        if (auto* fitter = GetComponentInChildren<engine::SafeAreaFitter>(true))
            safeAreaTransform = fitter->GetComponent<engine::RectTransform>();
    }
    // Null when no fitter was found; the next call then searches again.
    return safeAreaTransform.Get();
}

void StaticMainCanvas::Initialize() {
    BaseWindow::Initialize();
    if (engine::Canvas* own = Canvas()) own->SetPlaneDistance(static_cast<float>(WindowSystem::PLANE_DISTANCE));
}

}  // namespace TolvarGames::Windows
