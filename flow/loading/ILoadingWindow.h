#pragma once
#include <optional>

namespace TolvarGames::Windows {

// The loading cover as the loading code sees it. The window library implements it (its
// LoadingWindow); the level controllers and the scene system, which sit below the window library,
// reach it through LoadingWindowLocator without linking it.
class ILoadingWindow {
public:
    virtual ~ILoadingWindow() = default;
    virtual bool IsVisible() const = 0;
    virtual void Appear(std::optional<float> delay, std::optional<float> duration) = 0;
    virtual void Disappear(std::optional<float> delay, std::optional<float> duration, bool disactivate) = 0;
};

}  // namespace TolvarGames::Windows
