#pragma once
// Showing and hiding a window that may not be there: `Show(windowSystem->ForceGet<T>())`.
#include <optional>

#include "ui/windows/IWindow.h"

namespace TolvarGames::Windows {

class IWindowExtentions {
public:
    static void Show(IWindow* iWindow, std::optional<float> delay = std::nullopt,
                     std::optional<float> duration = std::nullopt) {
        if (iWindow) iWindow->Appear(delay, duration);
    }
    static void Hide(IWindow* iWindow, std::optional<float> delay = std::nullopt,
                     std::optional<float> duration = std::nullopt) {
        if (iWindow) iWindow->Disappear(delay, duration, false);
    }
};

}  // namespace TolvarGames::Windows
