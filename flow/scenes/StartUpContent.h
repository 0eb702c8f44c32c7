#pragma once
// What the scene system's first frame and the first level will load, read and checked before the
// first frame: a broken file among it then stops the program with its file and JSON location,
// instead of leaving the game under the loading cover waiting for a level that never comes.
#include <memory>
#include <vector>

namespace engine {
class Asset;
class ContentDatabase;
}  // namespace engine

namespace TolvarGames::Scenes {

// With the initial scene loaded (its systems registered): loads the permanent scenes of the build
// and the first game scene, and checks the level the level system will load first (a level
// controller of its type under the level system, a template for a level that plays one). Returns
// the scenes read, so that holding them spares reading them again. Throws ContentError.
std::vector<std::shared_ptr<engine::Asset>> LoadStartUpContent(engine::ContentDatabase& content);

}  // namespace TolvarGames::Scenes
