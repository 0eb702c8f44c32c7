#pragma once
#include <functional>

#include "engine/core/Object.h"
#include "flow/loading/ILoadingWindow.h"

namespace TolvarGames::Windows {

// Finds (or creates) the loading cover for code below the window library. The window library
// installs the look-up when its types are registered (WindowSystem.ForceGet<LoadingWindow>);
// without it, ForceGet gives an empty reference and loading runs uncovered.
class LoadingWindowLocator {
public:
    using Provider = std::function<engine::Ref<ILoadingWindow>()>;
    static void SetProvider(Provider provider) { Slot() = std::move(provider); }
    static engine::Ref<ILoadingWindow> ForceGet() { return Slot() ? Slot()() : engine::Ref<ILoadingWindow>{}; }

private:
    static Provider& Slot() {
        static Provider provider;
        return provider;
    }
};

}  // namespace TolvarGames::Windows
