#pragma once
// Projects a transform onto the spline with the spline projector on the same object.
#include "engine/core/Component.h"
#include "engine/spline/SplineProjector.h"
#include "gameplay/road/ISplineProjectorHelper.h"

namespace TolvarGames::GamePlay::Road {

class DefaultSplineProjectorHelper : public engine::Component, public ISplineProjectorHelper {
public:
    // 0 when the object has no projector (logged) or the projector has no spline.
    double GetClosestPercentage(engine::Transform& projectTarget) override;
    engine::SplineProjector* splineProjector();

private:
    engine::Ref<engine::SplineProjector> _splineProjector;
};

}  // namespace TolvarGames::GamePlay::Road
