#pragma once
// Templates and scenes are blueprints: the objects of a content file, checked and prepared when the
// file is loaded, made into scene objects as often as asked.
//
// An object in a file:
//   {"name": "Player", "tag": "Player", "layer": 3 | "Player", "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (degrees), "scale": [x, y, z],
//    "components": [{"type": "Full.Type.Name", "fields": {...}}, ...],
//    "children": [object, ...],
//    "template": "templates/Other.json"}
// With "template" the object is an instance of that template: its root takes the given name,
// tag, layer, active flag and transform, and the listed components and children are added.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Types.h"

namespace engine {

class LoadContext;
class SceneObject;
class Scene;
struct SourceLocation;

class Blueprint {
public:
    struct ComponentSpec {
        const TypeInfo* type = nullptr;
        FieldApplier apply;   // may be empty
        size_t nodeBase = 0;  // references resolve from this node on (nested templates)
    };
    struct Node {
        std::string name;
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        Vec3 position{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
        int parent = -1;  // index of the parent node; -1 for a root
        std::vector<ComponentSpec> components;
        std::shared_ptr<const SourceLocation> source;  // the entry in its file, given to each instance
    };

    // Reads one root object (a template) or an array of roots (a scene).
    static Blueprint Compile(const nlohmann::json& roots, bool singleRoot, LoadContext& context);

    // The roots of `first` and their objects, then those of `then`, each file's references kept to
    // its own objects.
    static Blueprint Join(const Blueprint& first, const Blueprint& then);

    const std::vector<Node>& Nodes() const { return nodes_; }
    size_t RootCount() const;

    // Makes the objects, detached and inactive, with every field applied; `made` receives them all
    // in node order. No callback has run yet: the caller links the roots and activates them.
    std::vector<std::unique_ptr<SceneObject>> Build(Scene* scene, std::vector<SceneObject*>& made) const;

private:
    std::vector<Node> nodes_;
    friend class BlueprintCompiler;
};

class Template : public Asset {
public:
    explicit Template(Blueprint blueprint) : blueprint_(std::move(blueprint)) {}
    const Blueprint& GetBlueprint() const { return blueprint_; }
    const std::string& RootName() const { return blueprint_.Nodes().front().name; }

private:
    Blueprint blueprint_;
};

class SceneAsset : public Asset {
public:
    explicit SceneAsset(Blueprint blueprint) : blueprint_(std::move(blueprint)) {}
    const Blueprint& GetBlueprint() const { return blueprint_; }

private:
    Blueprint blueprint_;
};

}  // namespace engine
