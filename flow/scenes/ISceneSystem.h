#pragma once
#include <functional>
#include <string>
#include <vector>

#include "flow/loading/LoadingType.h"
#include "flow/scenes/SceneReference.h"

namespace TolvarGames::Scenes {

// What the level controllers need of the scene system.
class ISceneSystem {
public:
    virtual ~ISceneSystem() = default;
    // The scenes that host levels; the level controllers use the first.
    virtual const std::vector<SceneReference>& GameScenes() const = 0;
    // Loads `sceneName` additively at position `sceneOrderIndex` of the stack of scenes this system
    // loaded (unloading what stands there and above first), under the cover when `loadingType` says
    // so; `onSceneLoaded` runs when it and every other load started here meanwhile are done.
    virtual void LoadScene(const std::string& sceneName, int sceneOrderIndex, Windows::LoadingType loadingType,
                           std::function<void()> onSceneLoaded) = 0;
    // A loaded scene has that name or path.
    virtual bool IsSceneOpen(const std::string& sceneNameOrPath) const = 0;
    // A scene of the build list has that path, or that name (the path between its last "/" and its
    // last ".").
    virtual bool IsSceneValid(const std::string& sceneNameOrPath) const = 0;
};

}  // namespace TolvarGames::Scenes
