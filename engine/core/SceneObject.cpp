/*
 * Keeps the scene tree and turns changes to it into lifecycle runs by the engine. An attached
 * object is owned by one list, its parent's children or its scene's roots, and Unlink and Link
 * carry that ownership from one list to another. Whether an object is active in the hierarchy is
 * cached, so creation, SetActive and SetParent finish by calling RefreshActiveFlags, and only when
 * it reports a change do they ask the engine to activate or deactivate. The flags of the whole
 * subtree are therefore up to date before any of those callbacks run.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {
    // The object is not active yet, so Attach only stores the transform here and runs no
    // callbacks. Being attached first also gives it index 0.
    transform_ =
        static_cast<Transform*>(Attach(std::make_unique<Transform>(), TypeRegistry::Find<Transform>(),
                                       Component::CallbackMaskOf<Transform>()));
}

// Popping from the back destroys components in reverse order of attachment, which is what leaves
// the transform for last.
SceneObject::~SceneObject() {
    // Children first, then components (the transform last), so that nothing outlives its owner.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

SceneObject* SceneObject::Create(std::string name) {
    return Create(std::move(name), nullptr);
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    Engine& engine = Engine::Current();
    Scene* scene = parent ? parent->scene_ : &engine.Scenes().EnsureActiveScene();
    // Built without a scene and linked afterwards, so the object is inactive until it has its
    // place in the tree; index -1 becomes the largest size_t, which Link clamps to the end of the
    // list.
    SceneObject* raw = Link(std::unique_ptr<SceneObject>(new SceneObject(std::move(name), nullptr)), parent,
                            scene, static_cast<size_t>(-1));
    // Activation runs callbacks that may destroy the new object, so the result is read back
    // through the Ref, not the raw pointer.
    Ref<SceneObject> alive(raw);
    if (raw->RefreshActiveFlags() && raw->activeInHierarchy_) engine.RunActivation(*raw);
    return alive.Get();
}

Component* SceneObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type,
                               uint32_t callbacks) {
    Component* raw = component.get();
    raw->owner_ = this;
    raw->type_ = type;
    raw->callbacks_ = callbacks;
    components_.push_back(std::move(component));
    // On an inactive object the component is only stored; its creation callbacks are left to a
    // later activation.
    if (activeInHierarchy_ && !IsBeingDestroyed()) {
        Engine& engine = Engine::Current();
        Ref<Component> alive(raw);
        engine.CreateComponent(*raw);
        // Everything is tested again because the creation callback may have destroyed the
        // component, disabled it, deactivated the object or already caused the enabling.
        if (alive && raw->enabled_ && activeInHierarchy_ && !raw->enabledState_) engine.EnableComponent(*raw);
        return alive.Get();
    }
    return raw;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    if (type.kind != TypeKind::Component || !type.createComponent)
        throw std::logic_error("'" + type.fullName + "' is not a component type that can be made");
    return Attach(type.createComponent(), &type, type.callbacks);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    if (active && IsBeingDestroyed()) return;
    activeSelf_ = active;
    // Under an inactive parent only activeSelf_ changes: the effective state stays false and no
    // callbacks run.
    if (!RefreshActiveFlags()) return;
    Engine& engine = Engine::Current();
    if (activeInHierarchy_)
        engine.RunActivation(*this);
    else
        engine.RunDeactivation(*this);
}

bool SceneObject::RefreshActiveFlags() {
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr;
    bool now = parentActive && activeSelf_ && !IsBeingDestroyed();
    // Descendants derive their flag from this one, so when it is unchanged here the subtree needs
    // no visit.
    if (now == activeInHierarchy_) return false;
    SetActiveFlagsRecursive(parentActive);
    return true;
}

void SceneObject::SetActiveFlagsRecursive(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_ && !IsBeingDestroyed();
    for (auto& child : children_) child->SetActiveFlagsRecursive(activeInHierarchy_);
}

std::unique_ptr<SceneObject> SceneObject::Unlink() {
    // For a detached object children_ merely gives the reference something to bind to; it is not
    // searched, and the result is null.
    auto& siblings = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    std::unique_ptr<SceneObject> self;
    if (parent_ || scene_) {
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
        if (it != siblings.end()) {
            self = std::move(*it);
            siblings.erase(it);
        }
    }
    parent_ = nullptr;
    return self;
}

SceneObject* SceneObject::Link(std::unique_ptr<SceneObject> object, SceneObject* parent, Scene* scene,
                               size_t index) {
    SceneObject* raw = object.get();
    auto& siblings = parent ? parent->children_ : scene->roots_;
    // With three siblings, index 1 inserts before the second, while 3 or more appends.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(object));
    raw->parent_ = parent;
    raw->SetSceneRecursive(parent ? parent->scene_ : scene);
    raw->transform_->MarkDirty();
    return raw;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsDescendantOf counts the object itself, so this also refuses making an object its own
    // parent, which would create a cycle.
    if (parent && parent->IsDescendantOf(this)) {
        Log::Error("Cannot make '" + name_ + "' a child of its own descendant '" + parent->name_ + "'");
        return;
    }
    // World values must be read before the move, since they depend on the old chain of parents.
    Vec3 position = transform_->Position();
    Quat rotation = transform_->Rotation();
    Vec3 scale = transform_->LossyScale();
    Scene* scene = parent ? parent->scene_ : scene_;
    if (!scene) scene = &Engine::Current().Scenes().EnsureActiveScene();
    Link(Unlink(), parent, scene, static_cast<size_t>(-1));
    if (worldPositionStays) transform_->SetWorldValues(position, rotation, scale);
    // Indexed, not iterator-based, because a callback that adds a component could reallocate the
    // vector. These calls come before any activation or deactivation caused by the new parent.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnParentChanged();
    if (RefreshActiveFlags()) {
        Engine& engine = Engine::Current();
        if (activeInHierarchy_)
            engine.RunActivation(*this);
        else
            engine.RunDeactivation(*this);
    }
}

size_t SceneObject::SiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

void SceneObject::SetSiblingIndex(size_t index) {
    if (!parent_ && !scene_) return;
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    size_t current = SiblingIndex();
    // The index is the final position, counted after the object is taken out: in A, B, C, D,
    // moving A to 2 gives B, C, A, D.
    index = std::min(index, siblings.size() - 1);
    if (index == current) return;
    auto self = std::move(siblings[current]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(current));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
    for (const SceneObject* object = this; object; object = object->parent_)
        if (object == ancestor) return true;
    return false;
}

// Walks one name per step, taking the first child that matches and never going back to try a
// namesake. "Body/Hips" looks for Body, then for Hips below it; empty parts and "." are skipped,
// so "./Body//Hips" finds the same object. An empty path yields this object, a missing name null.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty() || name == ".") continue;
        const SceneObject* next = nullptr;
        for (const auto& child : current->children_)
            if (child->name_ == name) {
                next = child.get();
                break;
            }
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

}  // namespace engine
