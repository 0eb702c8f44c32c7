/*
 * Delegates transform and name lookups to the owning object, and lets enable changes and routine
 * starts reach the engine only while that object is active in the hierarchy.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

Component::~Component() = default;

Transform* Component::GetTransform() const {
    return owner_->GetTransform();
}

const std::string& Component::Name() const {
    return owner_->Name();
}

std::string Component::TypeName() const {
    // typeid(*this) yields the most derived class, so unregistered types are not all looked up as
    // Component.
    return type_ ? type_->fullName : TypeRegistry::NameOf(std::type_index(typeid(*this)));
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; no engine call follows.
    if (!owner_ || !owner_->ActiveInHierarchy() || IsBeingDestroyed()) return;
    Engine& engine = Engine::Current();
    if (enabled && !enabledState_)
        engine.EnableComponent(*this);
    else if (!enabled && enabledState_)
        engine.DisableComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner_ || !owner_->ActiveInHierarchy() || IsBeingDestroyed()) {
        Log::Error("Routine couldn't be started because '" + Name() + "' (" + TypeName() + ") is inactive");
        return {};
    }
    // Made on the first start, so a component without routines holds just a null pointer.
    if (!routines_) routines_ = std::make_unique<RoutineSet>(Engine::Current().Routines());
    return routines_->Start(std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    handle.Stop();
    handle = {};
}

void Component::StopAllRoutines() {
    if (routines_) routines_->StopAll();
}

}  // namespace engine
