#pragma once
// A node of the scene graph: a name, tag and layer, an active flag, a transform (always its first
// component), further components and children, all owned by it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Scene;

// Where a scene object made from a content file was written: the file (a content path) and the JSON
// pointer of its entry there. For the root of a nested template instance that is the entry naming
// the template, since that file placed it; objects made by code have none.
struct SourceLocation {
    std::string file;
    std::string pointer;
};

class SceneObject final : public Object {
public:
    // A new active root object in the active scene.
    static SceneObject* Create(std::string name = "SceneObject");
    // A new active object under `parent` (its local transform is identity).
    static SceneObject* Create(std::string name, SceneObject* parent);

    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform* GetTransform() const { return transform_; }
    Scene* GetScene() const { return scene_; }
    SceneObject* Parent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    SceneObject* GetChild(size_t index) const { return children_[index].get(); }
    // Re-parents; null makes it a root of its scene. With worldPositionStays the world position,
    // rotation and scale are kept, otherwise the local values are.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    bool IsDescendantOf(const SceneObject* ancestor) const;
    SceneObject* FindChild(std::string_view path) const;

    // Adds a component; for an active object its OnCreate and OnEnable run before this returns.
    template <class T>
    T* AddComponent();
    Component* AddComponent(const TypeInfo& type);

    size_t ComponentCount() const { return components_.size(); }
    Component* GetComponentAt(size_t index) const { return components_[index].get(); }

    // Look-ups by type, also by interface. "InParent" looks at this object and then its ancestors,
    // "InChildren" at this object and then its descendants in hierarchy order (depth first).
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Visits this object and its descendants in hierarchy order.
    template <class F>
    void ForEachInHierarchy(F&& visit, bool includeInactive = true);

    // The content entry this object was made from, or null (see SourceLocation).
    const SourceLocation* Source() const { return source_.get(); }

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend class Blueprint;
    friend class SceneManager;
    SceneObject(std::string name, Scene* scene);

    Component* Attach(std::unique_ptr<Component> component, const TypeInfo* type, uint32_t callbacks);
    // Puts a detached object under `parent` or among the roots of `scene`, at `index` (clamped).
    static SceneObject* Link(std::unique_ptr<SceneObject> object, SceneObject* parent, Scene* scene,
                             size_t index);
    std::unique_ptr<SceneObject> Unlink();
    void SetSceneRecursive(Scene* scene);
    // Recomputes activeInHierarchy below this object; returns whether it changed here.
    bool RefreshActiveFlags();
    void SetActiveFlagsRecursive(bool active);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::shared_ptr<const SourceLocation> source_;  // shared with the blueprint node
};

// ---- templates ----

template <class T>
T* SceneObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    static_assert(!std::is_same_v<T, Transform>, "every scene object already has its transform");
    return static_cast<T*>(
        Attach(std::make_unique<T>(), TypeRegistry::Find<T>(), Component::CallbackMaskOf<T>()));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& component : components_)
        if (auto* match = dynamic_cast<T*>(component.get())) return match;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& component : components_)
        if (auto* match = dynamic_cast<T*>(component.get())) out.push_back(match);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* object = this; object; object = object->parent_) {
        if (!includeInactive && !object->activeInHierarchy_) continue;
        if (auto* match = object->GetComponent<T>()) return match;
    }
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* match = GetComponent<T>()) return match;
    for (const auto& child : children_)
        if (auto* match = child->GetComponentInChildren<T>(includeInactive)) return match;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<SceneObject*>(this)->ForEachInHierarchy(
        [&](SceneObject& object) {
            for (const auto& component : object.components_)
                if (auto* match = dynamic_cast<T*>(component.get())) out.push_back(match);
        },
        includeInactive);
    return out;
}

template <class F>
void SceneObject::ForEachInHierarchy(F&& visit, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return;
    visit(*this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachInHierarchy(visit, includeInactive);
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
