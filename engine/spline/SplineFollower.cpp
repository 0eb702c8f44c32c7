#include "engine/spline/SplineFollower.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/spline/SplineFollowerSystem.h"

namespace engine {

Spline* SplineFollower::GetSpline() const {
    if (Spline* own = spline.Get()) return own;
    // The look-up up the hierarchy is kept until that spline goes or this follower is enabled again.
    if (Spline* found = foundSpline_.Get()) return found;
    Spline* found = GetComponentInParent<Spline>(true);
    foundSpline_ = Ref<Spline>(found);
    return found;
}

void SplineFollower::OnCreate() {
    percent_ = std::clamp(startPercent, 0.0, 1.0);
}

void SplineFollower::OnEnable() {
    foundSpline_ = Ref<Spline>();
    Engine::Current().Service<SplineFollowerSystem>().Add(*this);
    Place();
}

void SplineFollower::OnDisable() {
    if (auto* system = Engine::Current().FindService<SplineFollowerSystem>()) system->Remove(*this);
}

void SplineFollower::SetPercent(double fraction) {
    percent_ = std::clamp(fraction, 0.0, 1.0);
    Place();
}

void SplineFollower::Advance(float seconds) {
    if (!follow || followSpeed == 0) return;
    Spline* path = GetSpline();
    if (!path) return;
    float length = path->Length();
    if (length <= 0) return;
    percent_ = std::clamp(percent_ + static_cast<double>(followSpeed) * seconds / length, 0.0, 1.0);
    Place();
}

void SplineFollower::Place() {
    Spline* path = GetSpline();
    if (!path) return;
    result_ = path->Evaluate(percent_);
    // The marker may sit below the spline's own object: moving it must not move the spline.
    if (path->GetSceneObject() == GetSceneObject() || path->GetTransform()->IsChildOf(GetTransform())) return;
    GetTransform()->SetPositionAndRotation(result_.position, result_.Rotation());
}

}  // namespace engine
