#pragma once
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "flow/loading/ILoadingWindow.h"
#include "flow/loading/LoadingType.h"

namespace TolvarGames::Windows {

// Whatever runs a loading sequence under the cover: the level controllers and the scene system.
// Appear waits until the cover is fully shown; disappear until it is fully gone. An empty window
// or a type that plays no such half ends at once.
class ILoadingApperable {
public:
    virtual ~ILoadingApperable() = default;
    virtual engine::Routine AppearLoadingWindow(engine::Ref<ILoadingWindow> loadingWindow, LoadingType loadingType) = 0;
    virtual engine::Routine DisappearLoadingWindow(engine::Ref<ILoadingWindow> loadingWindow, LoadingType loadingType) = 0;
};

}  // namespace TolvarGames::Windows
