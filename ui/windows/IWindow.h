#pragma once
// What code outside a window talks to: every screen, cover and tutorial is a window. Appear and
// Disappear run ordered sequences (see BaseWindow); the flags tell where a window stands in them.
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace TolvarGames::Windows {

class IWindow {
public:
    virtual ~IWindow() = default;

    // How the window system sets up the window's canvas when it creates the window.
    virtual engine::CanvasRenderMode CameraRenderMode() const = 0;
    virtual bool IsInitialized() const = 0;
    // The last appear has completed and no disappear has completed since.
    virtual bool IsVisible() const = 0;
    virtual bool IsAppearing() const = 0;
    virtual bool IsDisappearing() const = 0;
    virtual engine::CanvasGroup* CanvasGroup() = 0;
    virtual engine::Canvas* Canvas() = 0;
    virtual engine::RectTransform* RectTransform() = 0;
    // The windows nested below this one, in hierarchy order.
    virtual const std::vector<engine::Ref<IWindow>>& Windows() = 0;
    virtual void SetActive(bool isActive) = 0;
    virtual void SetInteractible(bool isInteractible) = 0;
    virtual void Appear(std::optional<float> delay = std::nullopt, std::optional<float> duration = std::nullopt) = 0;
    virtual void Disappear(std::optional<float> delay, std::optional<float> duration, bool disactivate) = 0;
};

}  // namespace TolvarGames::Windows
