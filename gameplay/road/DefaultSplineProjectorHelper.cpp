/*
 * Answers where on the spline a transform is closest by aiming the object's projector at it and
 * computing at once.
 */
#include "gameplay/road/DefaultSplineProjectorHelper.h"

#include "engine/core/Log.h"

namespace TolvarGames::GamePlay::Road {

engine::SplineProjector* DefaultSplineProjectorHelper::splineProjector() {
    if (!_splineProjector) _splineProjector = GetComponent<engine::SplineProjector>();
    return _splineProjector.Get();
}

double DefaultSplineProjectorHelper::GetClosestPercentage(engine::Transform& projectTarget) {
    engine::SplineProjector* projector = splineProjector();
    if (!projector) {
        engine::Log::Error("DefaultSplineProjectorHelper on " + Name() + " has no SplineProjector");
        // 0 is also the start of the spline, so callers cannot tell the two cases apart by the
        // value.
        return 0;
    }
    // The target must be set before ComputeNow, and the result read after it, or the answer would
    // belong to an earlier target.
    projector->SetProjectTarget(&projectTarget);
    projector->ComputeNow();
    return projector->ResultPercent();
}

}  // namespace TolvarGames::GamePlay::Road
