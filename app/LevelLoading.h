#pragma once
// Playing a level template from the command line: where a --level value points, and putting the
// level into the game scene.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Engine;
class SceneObject;
class Template;
}  // namespace engine

namespace puffrun {

// The scene a level is put into: cameras, light, the touch-input canvas.
inline constexpr const char* kGameScene = "scenes/Game.json";
// The level the window plays when no scene or level is asked for.
inline constexpr const char* kDemoLevel = "levels/demo.json";

// A --level value as the content database should name it. A file that exists on disk is taken as
// such; one under the content root becomes its content path ("levels/demo.json"), so that the
// cache knows it by one name. Otherwise the value is a content path, which must exist. Empty, with
// a one-line reason in `error`, when neither is found.
std::optional<std::string> ResolveLevelPath(const std::string& value, const std::filesystem::path& contentRoot,
                                            std::string* error);

// Reads a level template. Throws ContentError for a missing or malformed file, and for a file that
// holds something other than a template.
std::shared_ptr<engine::Template> LoadLevel(engine::Engine& engine, const std::string& levelPath);

// Opens the game scene next to the loaded ones, makes it the active scene and instantiates the
// level into it; returns the level's root. Throws ContentError when the game scene is bad.
engine::SceneObject* OpenLevel(engine::Engine& engine, const engine::Template& level);
// Both of the above.
engine::SceneObject* OpenLevel(engine::Engine& engine, const std::string& levelPath);

}  // namespace puffrun
