/*
 * Projects the target's position onto the spline to get a fraction of its length, then evaluates
 * that same fraction, so the stored percent and sample describe one point.
 */
#include "engine/spline/SplineProjector.h"

#include "engine/core/SceneObject.h"

namespace engine {

Spline* SplineProjector::GetSpline() const {
    if (Spline* own = spline.Get()) return own;
    return GetComponentInParent<Spline>(true);
}

bool SplineProjector::ComputeNow() {
    Spline* path = GetSpline();
    Transform* target = projectTarget.Get();
    if (!path || !target) return false;
    resultPercent_ = path->Project(target->Position());
    result_ = path->Evaluate(resultPercent_);
    return true;
}

}  // namespace engine
