/*
 * Loads and checks a whole content folder and gathers what is wrong as a list of problems, each
 * with a file and a pointer into it. `Run` goes from the settings to the single files and then to
 * the levels; the order matters, because loading the files is what fills `levels_`. Files are
 * checked as blueprints built detached, levels by instantiating them in the engine and also
 * testing their road and scenery. Problems meet in `Add`, and `ValidateContent` prints them and
 * turns the result into an exit code.
 */
#include "app/ContentValidator.h"

#include "app/SceneryClearance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentError.h"
#include "engine/content/LoadContext.h"
#include "engine/content/Template.h"
#include "engine/core/Format.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/Spline.h"
#include "flow/levels/LevelData.h"
#include "gameplay/body/obstacles/LevelEndGameWinTrigger.h"
#include "gameplay/road/BaseRoadPart.h"
#include "gameplay/road/PlayerLevelEndMovementController.h"

namespace puffrun {

namespace fs = std::filesystem;
using engine::SceneObject;
using TolvarGames::GamePlay::Obstacles::LevelEndGameWinTrigger;
using TolvarGames::GamePlay::Road::BaseRoadPart;
using TolvarGames::GamePlay::Road::PlayerLevelEndMovementController;

namespace {

// An error without a location is pinned to the root of its file, written "/".
ContentProblem FromError(const engine::ContentError& error) {
    return {error.File(), error.Location().empty() ? "/" : error.Location(), error.Problem()};
}

// Reports write the root as "/", while in a JSON Pointer it is the empty string. It is emptied
// before the key is added, so a first step gives "/fields" and not "//fields".
std::string PointerStep(const std::string& pointer, const std::string& key) {
    std::string out = pointer == "/" ? "" : pointer;
    engine::AppendPointerToken(out, key);
    return out;
}

std::string Quoted(const std::string& name) {
    return "'" + name + "'";
}

std::string Metres(float value) {
    return engine::FixedDecimals(value, 3);
}

std::string Degrees(float value) {
    return engine::FixedDecimals(value, 1);
}

// The angle of the rotation between two frames, in degrees.
float TurnDegrees(const engine::Quat& a, const engine::Quat& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. Rounding can
    // push the dot product of equal frames just above 1, where `acos` gives NaN, and a NaN would
    // pass the turn limit unnoticed. A dot of 0.7071 gives 2 * 45 = 90 degrees.
    const float dot = std::min(1.0f, std::abs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z));
    return 2.0f * std::acos(dot) * 57.29578f;
}

// Every .json file under the root except the project settings and the level generator's own
// settings and records (generator/: read by `--generate-levels`, not by the game), as sorted
// content paths. False, with the reason, when a folder of it cannot be read: what it holds would go
// unchecked.
bool ListContentFiles(const fs::path& root, std::vector<std::string>& files, std::string& failure) {
    std::error_code failed;
    // The overloads with an error code do not throw: a failure ends the loop and is reported
    // below.
    fs::recursive_directory_iterator it(root, failed), end;
    for (; !failed && it != end; it.increment(failed)) {
        // An entry whose status cannot be read counts as no regular file and is passed over,
        // without ending the listing.
        std::error_code ignored;
        if (!it->is_regular_file(ignored) || it->path().extension() != ".json") continue;
        // Forward slashes on every platform, since the prefixes "generator/" and "levels/" are
        // compared as text.
        const std::string path = it->path().lexically_relative(root).generic_string();
        if (path != "project.json" && !path.starts_with("generator/")) files.push_back(path);
    }
    if (failed) {
        // After a failed step the iterator may already be the end one, which must not be
        // dereferenced; the root is named then.
        const fs::path at = it == end ? root : it->path();
        failure = "cannot read the content folder " + at.string() + ": " + failed.message();
        return false;
    }
    // Directory order is unspecified; sorting gives the same report order on each run.
    std::sort(files.begin(), files.end());
    return true;
}

}  // namespace

void ContentValidator::Add(ContentProblem problem) {
    // Problems are the same when their printed lines are. This matters because an object of a
    // level is checked twice, in its own file and again in the instantiated level.
    if (lines_.insert(problem.Line()).second) problems_.push_back(std::move(problem));
}

void ContentValidator::Add(const SceneObject& object, const std::string& file, std::string message) {
    // Climbs to the nearest ancestor, the object itself included, that knows where it came from.
    // An object made while the level is created may have no source of its own and is then reported
    // at its parent's. With none up to the root, the problem goes to the given file as a whole.
    for (const SceneObject* at = &object; at; at = at->Parent())
        if (const engine::SourceLocation* source = at->Source()) {
            Add({source->file, source->pointer, std::move(message)});
            return;
        }
    Add({file, "/", std::move(message)});
}

void ContentValidator::Run() {
    const fs::path& root = engine_.Content().Root();
    std::vector<std::string> files;
    std::string failure;
    if (!ListContentFiles(root, files, failure)) {
        Add({root.string(), "", failure});
        return;
    }
    // An empty folder has nothing to fail on, so it would otherwise count as valid.
    if (files.empty()) {
        Add({root.string(), "", "the content folder holds no content files (.json)"});
        return;
    }
    // Everything else builds on the project and physics settings (layers, scenes, the physics world
    // that every collider joins): when they are bad, that is the one problem to report.
    LoadProject();
    if (!problems_.empty()) return;
    for (const std::string& file : files) LoadFile(file);
    for (const std::string& level : levels_) CheckLevel(level);
}

void ContentValidator::LoadProject() {
    try {
        engine_.LoadProjectSettings();
    } catch (const engine::ContentError& error) {
        Add(FromError(error));
    }
    // A `try` of its own, so that bad project settings do not hide a problem in the physics
    // settings.
    try {
        engine::PhysicsSettings::Load(engine_.Content());
    } catch (const engine::ContentError& error) {
        Add(FromError(error));
    }
}

void ContentValidator::LoadFile(const std::string& path) {
    // Counted before the load, so files that fail to load are included.
    ++files_;
    std::shared_ptr<engine::Asset> asset;
    try {
        asset = engine_.Content().LoadAsset(path);
        // Shares the `try` with the load: an error in either is reported, and the object checks,
        // which need the asset, are left out for this file.
        CheckNamedPaths(path, engine_.Content().ReadJson(path), "/");
    } catch (const engine::ContentError& error) {
        Add(FromError(error));
        return;
    }
    if (auto scene = std::dynamic_pointer_cast<engine::SceneAsset>(asset)) {
        ++scenes_;
        CheckObjects(scene->GetBlueprint(), path);
    } else if (auto prefab = std::dynamic_pointer_cast<engine::Template>(asset)) {
        ++templates_;
        CheckObjects(prefab->GetBlueprint(), path);
        // A template under levels/ is checked as a level even if no level data names it. Templates
        // elsewhere become levels only through the `LevelData` case below.
        if (path.starts_with("levels/")) levels_.insert(path);
    } else {
        ++dataAssets_;
        if (auto level = std::dynamic_pointer_cast<TolvarGames::Levels::LevelData>(asset)) {
            if (!level->HasLevelPrefab()) {
                Add({path, "/fields", "the level names no levelPrefab template to play"});
            } else {
                try {
                    // A template that fails to load here is reported against the file its error
                    // names, and the run goes on with the next file.
                    levels_.insert(level->LevelPrefab()->Path());  // the level's template, compiled now
                } catch (const engine::ContentError& error) {
                    Add(FromError(error));
                }
            }
        }
    }
}

// Paths that no field reads when the file loads (asset references, scene references) are checked
// here: every string naming a .json file must name a content file.
void ContentValidator::CheckNamedPaths(const std::string& file, const nlohmann::json& value,
                                       const std::string& pointer) {
    // Walks the whole document and extends the pointer at each step: the third entry of a list
    // "items" under "fields" is reported at "/fields/items/2". Numbers, booleans and nulls fall
    // through.
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            CheckNamedPaths(file, it.value(), PointerStep(pointer, it.key()));
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i)
            CheckNamedPaths(file, value[i], PointerStep(pointer, std::to_string(i)));
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        // Only the ending decides, whatever the field is for, so a plain text that ends in .json
        // is reported too unless such a content file exists.
        if (text.ends_with(".json") && !engine_.Content().Exists(text))
            Add({file, pointer, "broken reference: no content file \"" + text + "\""});
    }
}

void ContentValidator::CheckObjects(const engine::Blueprint& blueprint, const std::string& file) {
    std::vector<SceneObject*> made;
    // `made` holds raw pointers that are used to the end of the function, so `roots` stays in
    // scope beside them.
    auto roots = blueprint.Build(nullptr, made);  // detached and inactive: nothing runs
    for (const SceneObject* object : made) CheckObject(*object, file);
    // Counted here and not in `CheckObject`, which also runs on instantiated levels and would
    // count the same handlers again.
    for (const SceneObject* object : made)
        for (size_t i = 0; i < object->ComponentCount(); ++i)
            if (const engine::TypeInfo* type = object->GetComponentAt(i)->Type();
                type && (type->callbacks & engine::kCallbackTrigger))
                ++triggers_;
}

void ContentValidator::CheckObject(const SceneObject& object, const std::string& file) {
    // One trigger collider on the object serves all its handlers. Colliders on parents or children
    // are not looked at.
    bool triggerVolume = false;
    for (const engine::Collider* collider : object.GetComponents<engine::Collider>())
        triggerVolume = triggerVolume || collider->IsTrigger();
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        const engine::TypeInfo* type = object.GetComponentAt(i)->Type();
        // `callbacks` is a set of bits, of which only the trigger one matters here; a component
        // without type information is passed over.
        if (!type || !(type->callbacks & engine::kCallbackTrigger) || triggerVolume) continue;
        Add(object, file,
            Quoted(type->fullName) + " handles triggers, but its object " + Quoted(object.Name()) +
                " has no collider with isTrigger set");
    }
    if (object.GetComponent<engine::Collider>() || object.GetComponent<engine::Rigidbody>()) {
        const auto& names = engine_.Content().LayerNames();
        const int layer = object.Layer();
        // The range is tested before the name is read. With three names, layers 0 to 2 are valid
        // unless their name is empty, and layer 3 is reported. Objects with neither collider nor
        // body may be on any layer.
        if (layer < 0 || static_cast<size_t>(layer) >= names.size() ||
            names[static_cast<size_t>(layer)].empty())
            Add(object, file,
                "the collider or body of " + Quoted(object.Name()) + " is on layer " + std::to_string(layer) +
                    ", which project.json does not name (physics.json's layer pairs know only named layers)");
    }
}

void ContentValidator::CheckLevel(const std::string& levelPath) {
    std::shared_ptr<engine::Template> level;
    try {
        level = engine_.Content().Load<engine::Template>(levelPath);
    } catch (const engine::ContentError& error) {
        Add(FromError(error));
        return;
    }
    // Instantiated as the level controller does it, so that objects the level makes as it is created
    // are there too; errors it logs on the way are problems of the level.
    auto log = std::make_shared<engine::CapturingLogSink>();
    // The sink listens only while the level is instantiated, so that errors logged by other work
    // are not blamed on this level.
    engine::Log::AddSink(log);
    SceneObject* root = nullptr;
    try {
        root = engine_.Instantiate(*level);
    } catch (const std::exception& error) {
        Add({levelPath, "/template", std::string("instantiating the level failed: ") + error.what()});
    }
    // Reached after a failure too, as the exception has been caught by then; what was logged
    // before it is still reported.
    engine::Log::RemoveSink(log);
    for (const std::string& message : log->Messages(engine::LogLevel::Error))
        Add({levelPath, "/template", "instantiating the level logged an error: " + message});
    if (!root) return;
    ++levelsChecked_;
    // Repeats the check made on the file, now with the objects created on the way. Findings
    // already reported are dropped by `Add`.
    root->ForEachInHierarchy([&](SceneObject& object) { CheckObject(object, levelPath); });
    CheckRoad(*root, levelPath);
    for (ContentProblem& problem : SceneryClearance::Check(*root)) Add(std::move(problem));
    // Must follow the checks, which read the live objects; it also keeps this level out of the
    // scene when the next one is instantiated.
    engine_.DestroyImmediate(root);
}

// Takes the road parts in hierarchy order as the order of travel, so reordering them in a template
// changes which ends are compared. Each part's start is held against the end of the one before:
// four parts with splines make three joints.
void ContentValidator::CheckRoad(SceneObject& level, const std::string& levelPath) {
    std::vector<SceneObject*> parts;
    level.ForEachInHierarchy([&](SceneObject& object) {
        if (object.GetComponent<BaseRoadPart>()) parts.push_back(&object);
    });
    if (parts.empty()) {
        Add(level, levelPath, "the level has no road part (an object with a road part and an Engine.Spline)");
        return;
    }
    const engine::Spline* previous = nullptr;
    const SceneObject* previousObject = nullptr;
    for (SceneObject* part : parts) {
        const engine::Spline* spline = part->GetComponent<engine::Spline>();
        if (!spline) {
            Add(*part, levelPath,
                "the road part " + Quoted(part->Name()) + " has no Engine.Spline to follow");
        } else if (previous) {
            ++roadJoints_;
            const engine::SplineSample end = previous->Evaluate(1.0);
            const engine::SplineSample start = spline->Evaluate(0.0);
            // Straight-line distance: an end at z 10 and a start at z 10.5 leave a gap of 0.5 m,
            // whichever way the road runs.
            const float gap = glm::length(start.position - end.position);
            if (gap > kMaxGapMetres)
                Add(*part, levelPath,
                    "the road part " + Quoted(part->Name()) + " starts " + Metres(gap) +
                        " m away from the end of " + Quoted(previousObject->Name()) + " (at most " +
                        Metres(kMaxGapMetres) + " m)");
            // Compares the full rotations, so a roll about the road's direction counts as much as
            // a bend.
            const float turn = TurnDegrees(end.Rotation(), start.Rotation());
            if (turn > kMaxTurnDegrees)
                Add(*part, levelPath,
                    "the road part " + Quoted(part->Name()) + " starts turned " + Degrees(turn) +
                        " degrees from the end of " + Quoted(previousObject->Name()) + " (at most " +
                        Degrees(kMaxTurnDegrees) + " degree)");
        }
        // Null after a part without a spline, so the next part is not compared with one that is
        // not its neighbour.
        previous = spline;
        previousObject = part;
    }
    const SceneObject& last = *parts.back();
    // The win trigger is looked for only once the last part has proved to be a level-end run, so a
    // wrong last part gives one problem and not two.
    if (!last.GetComponentInChildren<PlayerLevelEndMovementController>(true))
        Add(last, levelPath,
            "the level ends in the road part " + Quoted(last.Name()) +
                ", which is no level-end run (it carries no " +
                engine::TypeRegistry::NameOf<PlayerLevelEndMovementController>() + ")");
    else if (!last.GetComponentInChildren<LevelEndGameWinTrigger>(true))
        Add(last, levelPath,
            "the level-end run " + Quoted(last.Name()) + " has no " +
                engine::TypeRegistry::NameOf<LevelEndGameWinTrigger>() + " to win the level at its end");
}

// The text claims success, so it suits only an empty problem list. The trigger count comes from
// the files, the joint count from the instantiated levels.
std::string ContentValidator::Summary() const {
    return "content is valid: " + std::to_string(files_) + " files (" + std::to_string(scenes_) +
           " scenes, " + std::to_string(templates_) + " templates, " + std::to_string(dataAssets_) +
           " data assets), " + std::to_string(levelsChecked_) + " levels with " +
           std::to_string(roadJoints_) + " road joints, " + std::to_string(triggers_) + " trigger handlers";
}

int ValidateContent(engine::Engine& engine) {
    ContentValidator validator(engine);
    validator.Run();
    for (const ContentProblem& problem : validator.Problems()) std::printf("%s\n", problem.Line().c_str());
    // Flushed before stderr is written, so that the problem lines come ahead of the count when
    // both streams go to the same place.
    std::fflush(stdout);
    if (!validator.Problems().empty()) {
        std::fprintf(stderr, "puffrun: --validate: %zu problem%s in the content\n",
                     validator.Problems().size(), validator.Problems().size() == 1 ? "" : "s");
        // The exit code tells a caller the result: 2 for problems, 0 for none.
        return 2;
    }
    std::printf("%s\n", validator.Summary().c_str());
    return 0;
}

}  // namespace puffrun
