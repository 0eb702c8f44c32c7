#pragma once
// `puffrun --validate`: reads every content file without running the game and checks what loading
// alone does not. Each scene and template is built as detached objects (no callback runs) and each
// level is instantiated once, so that the checks see world poses and objects that a level makes as
// it is created:
//   - the content folder can be read and holds content files;
//   - the project and physics settings load (when they do not, that is the one problem reported:
//     everything else builds on them);
//   - every file loads (the loader's own errors count, a level's unknown controller type among
//     them) and every content path a file names exists;
//   - consecutive road parts of a level meet end frame to start frame (1 cm, 1 degree);
//   - a level's last road part is a level-end run with a win trigger;
//   - every component that handles triggers sits on an object with a trigger collider;
//   - colliders and bodies sit on layers that project.json names (the names physics.json pairs);
//   - no prop of a level's world scenery stands on the road or within the runner's reach
//     (SceneryClearance).
// A problem is one line, `file: /json/pointer: message`, pointing at the object's entry in the file
// that made it.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Blueprint;
class Engine;
class SceneObject;
}  // namespace engine

namespace puffrun {

struct ContentProblem {
    std::string file;     // content path
    std::string pointer;  // JSON pointer into the file
    std::string message;
    // A problem of a folder or of a whole file may have no pointer.
    std::string Line() const { return file + ": " + (pointer.empty() ? "" : pointer + ": ") + message; }
};

class ContentValidator {
public:
    static constexpr float kMaxGapMetres = 0.01f;
    static constexpr float kMaxTurnDegrees = 1.0f;

    explicit ContentValidator(engine::Engine& engine) : engine_(engine) {}

    // Checks the project settings, every .json file under the content root, and every level.
    void Run();

    const std::vector<ContentProblem>& Problems() const { return problems_; }
    // One line: what was checked, for a clean run.
    std::string Summary() const;

private:
    void LoadProject();
    void LoadFile(const std::string& path);
    void CheckNamedPaths(const std::string& file, const nlohmann::json& value, const std::string& pointer);
    void CheckObjects(const engine::Blueprint& blueprint, const std::string& file);
    void CheckObject(const engine::SceneObject& object, const std::string& file);
    void CheckLevel(const std::string& levelPath);
    void CheckRoad(engine::SceneObject& level, const std::string& levelPath);

    // Adds a problem once; an object's problem points at its entry, or at the file when it has none.
    void Add(ContentProblem problem);
    void Add(const engine::SceneObject& object, const std::string& file, std::string message);

    engine::Engine& engine_;
    std::vector<ContentProblem> problems_;
    std::set<std::string> lines_;
    std::set<std::string> levels_;  // level templates, by content path

    size_t files_ = 0, scenes_ = 0, templates_ = 0, dataAssets_ = 0;
    size_t levelsChecked_ = 0, roadJoints_ = 0, triggers_ = 0;
};

// Runs the validator over the engine's content: prints a line per problem and exits 2, or prints the
// summary and exits 0.
int ValidateContent(engine::Engine& engine);

}  // namespace puffrun
