/*
 * Compiles the JSON of a template or scene into a flat list of nodes and builds live objects from
 * that list. Compiling adds the nodes first and the components second, with nested templates
 * copied in and their indexes shifted. A parent comes before its children in the list, and both
 * the depth count and Build() depend on that. Join() appends one list to another by the same
 * shifting. Build() creates the objects, then attaches their components, then applies the fields,
 * so a field can refer to an object anywhere in the list.
 */
#include "engine/content/Template.h"

#include <algorithm>
#include <unordered_map>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Fields.h"
#include "engine/content/LoadContext.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Reads the objects of one file in two passes: first every object and nested template (so that
// references by path can point anywhere in the file), then the components and their fields.
class BlueprintCompiler final : public ObjectTable {
public:
    BlueprintCompiler(Blueprint& blueprint, bool singleRoot, LoadContext& context)
        : blueprint_(blueprint), singleRoot_(singleRoot), context_(context) {}

    void Run(const nlohmann::json& roots) {
        // The previous table is put back even when compiling throws; otherwise the context would
        // keep pointing at this compiler, which is only a temporary in Blueprint::Compile().
        ObjectTable* outer = context_.Objects();
        context_.SetObjects(this);
        struct Restore {
            LoadContext& context;
            ObjectTable* outer;
            ~Restore() { context.SetObjects(outer); }
        } restore{context_, outer};

        if (singleRoot_) {
            AddNode(roots, -1);
            CompileComponents(roots);
        } else {
            if (!roots.is_array())
                context_.Fail(std::string("expected an array of objects, found ") + JsonKindName(roots));
            // All roots get their nodes before the first component is compiled, so a field in the
            // first root can name an object in the last one. The second loop opens the same scopes
            // again to keep error locations right.
            for (size_t i = 0; i < roots.size(); ++i) {
                auto scope = context_.At(i);
                AddNode(roots[i], -1);
            }
            for (size_t i = 0; i < roots.size(); ++i) {
                auto scope = context_.At(i);
                CompileComponents(roots[i]);
            }
        }
        // Has to come last: a reference may name an object whose components are compiled after the
        // reference itself.
        CheckRequirements();
    }

    // Walks the path one name at a time, looking for a child of the current node. With a single
    // root the walk starts at node 0 and the root's own name is not part of the path: "Arm/Hand"
    // finds Hand under Arm under the root, while "" and "." give the root itself. With several
    // roots the first name is matched against the nodes whose parent is -1. Among siblings of the
    // same name the one with the lowest index wins.
    int Resolve(std::string_view path) const override {
        const auto& nodes = blueprint_.nodes_;
        int current = -1;
        bool first = true;
        while (true) {
            size_t slash = path.find('/');
            std::string_view name = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
            if (first && singleRoot_) {
                current = 0;
                first = false;
                // A leading "." or empty name stays at the root, so "./Arm" and "/Arm" mean the
                // same as "Arm". Other first names fall through and are looked up among the root's
                // children.
                if (name.empty() || name == ".") {
                    if (path.empty()) return current;
                    continue;
                }
            }
            first = false;
            int next = -1;
            for (size_t i = 0; i < nodes.size(); ++i)
                if (nodes[i].parent == current && nodes[i].name == name) {
                    next = static_cast<int>(i);
                    break;
                }
            if (next < 0) return -1;
            current = next;
            if (path.empty()) return current;
        }
    }

    void RequireComponent(int node, std::function<bool(const TypeInfo&)> accepts, std::string typeName,
                          std::string location) override {
        requirements_.push_back({node, std::move(accepts), std::move(typeName), std::move(location)});
    }

private:
    // A check put off until all components are known. It carries its own location because the
    // context has moved on by the time the check runs.
    struct Requirement {
        int node;
        std::function<bool(const TypeInfo&)> accepts;
        std::string typeName;
        std::string location;
    };

    // Adds the object, whatever its nested template brings, and then its children, depth first.
    // The object's node lands at the size the list had on entry, and that index is returned.
    int AddNode(const nlohmann::json& object, int parent) {
        if (!object.is_object())
            context_.Fail(std::string("expected an object, found ") + JsonKindName(object));
        static const char* known[] = {"name",     "tag",   "layer",      "active",   "position",
                                      "rotation", "scale", "components", "children", "template"};
        for (auto it = object.begin(); it != object.end(); ++it)
            if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known)) {
                // Puts the offending key into the error location, so the message points at the key
                // and not just at the object.
                auto scope = context_.At(it.key());
                context_.Fail("unknown key '" + it.key() +
                              "' of an object (expected one of name, tag, layer, active, "
                              "position, rotation, scale, components, children, template)");
            }

        auto& nodes = blueprint_.nodes_;
        const int index = static_cast<int>(nodes.size());
        // Taken before the "template" scope opens, so it points at the object itself. Further down
        // it replaces the source copied from a template's first node; the template's other nodes
        // keep theirs.
        auto source =
            std::make_shared<const SourceLocation>(SourceLocation{context_.File(), context_.Location()});
        // The counter lives in the database and not in this compiler, so a compile that starts
        // while this one is under way continues from the same depth.
        int& depth = context_.Database().ObjectDepth();  // of the parent, here
        if (auto nested = object.find("template"); nested != object.end()) {
            auto scope = context_.At("template");
            if (!nested->is_string())
                context_.Fail(std::string("expected a content path, found ") + JsonKindName(*nested));
            auto asset = context_.Database().LoadReferenced(nested->get<std::string>(), context_);
            auto source = std::dynamic_pointer_cast<Template>(asset);
            if (!source)
                context_.Fail("\"" + nested->get<std::string>() + "\" holds " +
                              ContentDatabase::DescribeAsset(*asset) + ", expected a template");
            // A template read before (cached) brings its whole depth at once.
            const auto& copied = source->GetBlueprint().Nodes();
            // Depth of each copied node within its template, counting from 1. One pass is enough
            // because parents come first. With the enclosing depth at 3, a template root counts as
            // 4 and its child as 5.
            std::vector<int> depths(copied.size(), 1);
            for (size_t i = 0; i < copied.size(); ++i) {
                if (copied[i].parent >= 0) depths[i] = depths[static_cast<size_t>(copied[i].parent)] + 1;
                if (depth + depths[i] > ContentDatabase::kMaxObjectDepth) FailTooDeep();
            }
            for (const auto& node : copied) {
                Blueprint::Node copy = node;
                // Indexes inside the template are relative to its own list. When it is copied in
                // at index 5, a node with parent 1 gets parent 6, and a template root gets the
                // parent of the object that uses it.
                copy.parent = copy.parent < 0 ? parent : copy.parent + index;
                // The fields were compiled against the template's own numbering, so the base
                // records where that numbering now starts. It is added to, not set, so templates
                // within templates accumulate their shifts.
                for (auto& component : copy.components) component.nodeBase += static_cast<size_t>(index);
                nodes.push_back(std::move(copy));
            }
        } else {
            nodes.emplace_back();
            nodes.back().parent = parent;
            // Stays as the name when the object gives none.
            nodes.back().name = "SceneObject";
        }
        nodes[static_cast<size_t>(index)].source = std::move(source);
        // Runs after the copy, so keys given on the object override the values of the template's
        // first node, and keys left out keep them.
        ReadNodeValues(object, nodes[static_cast<size_t>(index)]);
        // The second pass finds the node again by the address of its JSON value, so the JSON must
        // stay in place and unchanged until Run() ends.
        nodeOf_[&object] = index;
        if (depth + 1 > ContentDatabase::kMaxObjectDepth) FailTooDeep();
        // Lowers the counter on return and on a throw alike; a failed file would otherwise leave
        // the shared depth too high for later loads.
        struct Nested {
            int& depth;
            ~Nested() { --depth; }
        } nested{++depth};

        if (auto children = object.find("children"); children != object.end()) {
            auto scope = context_.At("children");
            if (!children->is_array())
                context_.Fail(std::string("expected an array of objects, found ") + JsonKindName(*children));
            for (size_t i = 0; i < children->size(); ++i) {
                auto inner = context_.At(i);
                // Children written on an object that uses a template are added beside the children
                // the template brought. They come later in the list, so on equal names Resolve()
                // finds the template's child first.
                AddNode((*children)[i], index);
            }
        }
        return index;
    }

    [[noreturn]] void FailTooDeep() const {
        context_.Fail("objects nest deeper than " + std::to_string(ContentDatabase::kMaxObjectDepth) +
                      " levels (children and the objects of nested templates count together)");
    }

    // Changes only what the JSON mentions. A missing key leaves the node's value alone, which is
    // what lets an object inherit from its template.
    void ReadNodeValues(const nlohmann::json& object, Blueprint::Node& node) {
        // Node values are applied at once, before there are any objects, so the reader is handed
        // an empty set.
        InstanceContext none({});
        auto read = [&](const char* key, auto& target) {
            auto found = object.find(key);
            if (found == object.end()) return;
            auto scope = context_.At(key);
            using V = std::decay_t<decltype(target)>;
            // Compile() gives back a function that writes the value; it is called straight away on
            // the node instead of being kept for Build() as component fields are.
            FieldReader<V>::Compile(*found, context_)(target, none);
        };
        read("name", node.name);
        read("tag", node.tag);
        read("active", node.active);
        read("position", node.position);
        read("rotation", node.rotation);
        read("scale", node.scale);
        if (auto layer = object.find("layer"); layer != object.end()) {
            auto scope = context_.At("layer");
            // Accepts 0 to 31. Numbers such as -1, 32 or 3.0 fail this test, are not strings
            // either, and end in the error of the last branch.
            if (layer->is_number_integer() && layer->get<int64_t>() >= 0 && layer->get<int64_t>() < 32) {
                node.layer = layer->get<int>();
            } else if (layer->is_string()) {
                node.layer = context_.Database().LayerIndex(layer->get<std::string>());
                if (node.layer < 0) context_.Fail("unknown layer \"" + layer->get<std::string>() + "\"");
            } else {
                context_.Fail(std::string("expected a layer number 0..31 or a layer name, found ") +
                              JsonKindName(*layer));
            }
        }
    }

    // Second pass over the same tree. It adds no nodes, so indexes handed out by Resolve() stay
    // valid, and it need not check "children" again because AddNode() has already rejected
    // anything but an array.
    void CompileComponents(const nlohmann::json& object) {
        const int index = nodeOf_.at(&object);
        if (auto components = object.find("components"); components != object.end()) {
            auto scope = context_.At("components");
            if (!components->is_array())
                context_.Fail(std::string("expected an array of components, found ") +
                              JsonKindName(*components));
            for (size_t i = 0; i < components->size(); ++i) {
                auto inner = context_.At(i);
                // Components written on an object that uses a template follow the ones copied from
                // the template; they do not replace them.
                blueprint_.nodes_[static_cast<size_t>(index)].components.push_back(
                    CompileComponent((*components)[i]));
            }
        }
        if (auto children = object.find("children"); children != object.end()) {
            auto scope = context_.At("children");
            for (size_t i = 0; i < children->size(); ++i) {
                auto inner = context_.At(i);
                CompileComponents((*children)[i]);
            }
        }
    }

    Blueprint::ComponentSpec CompileComponent(const nlohmann::json& component) {
        if (!component.is_object())
            context_.Fail(std::string("expected a component {\"type\": ..., \"fields\": {...}}, found ") +
                          JsonKindName(component));
        for (auto it = component.begin(); it != component.end(); ++it)
            if (it.key() != "type" && it.key() != "fields") {
                auto scope = context_.At(it.key());
                context_.Fail("unknown key '" + it.key() +
                              "' of a component (expected \"type\" and \"fields\")");
            }
        Blueprint::ComponentSpec spec;
        {
            // The "type" scope closes with this block, so errors in the fields are not reported
            // beneath "type".
            auto found = component.find("type");
            if (found == component.end()) context_.Fail("missing \"type\" of a component");
            auto scope = context_.At("type");
            if (!found->is_string())
                context_.Fail(std::string("expected a type name, found ") + JsonKindName(*found));
            const std::string name = found->get<std::string>();
            spec.type = TypeRegistry::Find(name);
            if (!spec.type) context_.Fail("unknown component type '" + name + "'");
            // Build() already gets a transform with each new object and counts on it being there
            // once, ahead of the listed components.
            if (spec.type->type == typeid(Transform))
                context_.Fail(
                    "every object has a transform; give position, rotation and scale on the object");
            if (spec.type->kind != TypeKind::Component)
                context_.Fail("'" + name + "' is not a component type");
            if (!spec.type->createComponent) context_.Fail("'" + name + "' cannot be made (it is abstract)");
        }
        // Lets a component without "fields" go through compileFields like one with an empty
        // object. It is static because the reference below may bind to it.
        static const nlohmann::json noFields = nlohmann::json::object();
        auto found = component.find("fields");
        const nlohmann::json& fields = found == component.end() ? noFields : *found;
        auto scope = context_.At("fields");
        // A type without compileFields leaves apply empty, which Build() skips. An empty "fields"
        // is still accepted for such a type.
        if (spec.type->compileFields)
            spec.apply = spec.type->compileFields(fields, context_);
        else if (!fields.empty())
            context_.Fail("'" + spec.type->fullName + "' declares no authored fields");
        return spec;
    }

    // The reverse of Resolve(), for messages: climbs from the node to its root and puts each name
    // in front. With a single root the root's name is left out, so Hand under Arm gives "Arm/Hand"
    // and the root itself gives ".".
    std::string PathOf(int node) const {
        std::string path;
        for (int i = node; i >= 0; i = blueprint_.nodes_[static_cast<size_t>(i)].parent) {
            if (singleRoot_ && blueprint_.nodes_[static_cast<size_t>(i)].parent < 0) break;
            path = blueprint_.nodes_[static_cast<size_t>(i)].name + (path.empty() ? "" : "/" + path);
        }
        return path.empty() ? "." : path;
    }

    void CheckRequirements() {
        // Components copied from nested templates count too, since they sit in the same node. The
        // first requirement that is not met ends the load.
        for (const auto& requirement : requirements_) {
            const auto& node = blueprint_.nodes_[static_cast<size_t>(requirement.node)];
            bool found = std::any_of(
                node.components.begin(), node.components.end(),
                [&](const Blueprint::ComponentSpec& spec) { return requirement.accepts(*spec.type); });
            if (!found)
                throw ContentError(
                    context_.File(), requirement.location,
                    "the object \"" + PathOf(requirement.node) + "\" has no " + requirement.typeName);
        }
    }

    Blueprint& blueprint_;
    bool singleRoot_;
    LoadContext& context_;
    std::unordered_map<const nlohmann::json*, int> nodeOf_;
    std::vector<Requirement> requirements_;
};

// With singleRoot the JSON is the one root object itself; otherwise it has to be an array of root
// objects.
Blueprint Blueprint::Compile(const nlohmann::json& roots, bool singleRoot, LoadContext& context) {
    Blueprint blueprint;
    BlueprintCompiler(blueprint, singleRoot, context).Run(roots);
    return blueprint;
}

// Nodes of the first blueprint keep their indexes and those of the second move up behind them. If
// the first has 3 nodes, parent 0 in the second becomes 3 and nodeBase 0 becomes 3, while roots
// keep -1 and so remain roots.
Blueprint Blueprint::Join(const Blueprint& first, const Blueprint& then) {
    Blueprint joined = first;
    const int offset = static_cast<int>(first.nodes_.size());
    for (Node node : then.nodes_) {
        if (node.parent >= 0) node.parent += offset;
        for (ComponentSpec& component : node.components) component.nodeBase += static_cast<size_t>(offset);
        joined.nodes_.push_back(std::move(node));
    }
    return joined;
}

size_t Blueprint::RootCount() const {
    return static_cast<size_t>(
        std::count_if(nodes_.begin(), nodes_.end(), [](const Node& n) { return n.parent < 0; }));
}

// Returns the roots, which own their descendants through children_. The pointers in made own
// nothing; they follow node order, so made[i] belongs to nodes_[i], and they are valid only while
// the returned trees live.
std::vector<std::unique_ptr<SceneObject>> Blueprint::Build(Scene* scene,
                                                           std::vector<SceneObject*>& made) const {
    (void)scene;
    std::vector<std::unique_ptr<SceneObject>> roots;
    made.assign(nodes_.size(), nullptr);
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& node = nodes_[i];
        std::unique_ptr<SceneObject> object(new SceneObject(node.name, nullptr));
        object->tag_ = node.tag;
        object->layer_ = node.layer;
        object->activeSelf_ = node.active;
        object->source_ = node.source;
        Transform* transform = object->transform_;
        transform->SetLocalScale(node.scale);
        transform->SetLocalRotation(node.rotation);
        transform->SetLocalPosition(node.position);
        // Recorded before ownership moves into the parent or the root list, as object is empty
        // after that.
        made[i] = object.get();
        if (node.parent >= 0) {
            // Already filled in, because a parent has a lower index than its children.
            SceneObject* parent = made[static_cast<size_t>(node.parent)];
            object->parent_ = parent;
            parent->children_.push_back(std::move(object));
        } else {
            roots.push_back(std::move(object));
        }
    }
    // All components are attached before any field is applied, so a field that refers to another
    // object finds that object's components in place.
    for (size_t i = 0; i < nodes_.size(); ++i)
        for (const auto& spec : nodes_[i].components)
            made[i]->Attach(spec.type->createComponent(), spec.type, spec.type->callbacks);
    InstanceContext all(made);
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const auto& specs = nodes_[i].components;
        for (size_t k = 0; k < specs.size(); ++k) {
            if (!specs[k].apply) continue;
            // Shifts the view to where the component's own numbering starts: with nodeBase 5, a
            // field that refers to node 2 of its template reaches made[7].
            InstanceContext context = all.From(specs[k].nodeBase);
            // Slot 0 is the transform the object came with, so the component of spec k sits at k +
            // 1. This relies on the components having been attached in the order of the specs.
            specs[k].apply(*made[i]->GetComponentAt(k + 1), context);
        }
    }
    return roots;
}

}  // namespace engine
