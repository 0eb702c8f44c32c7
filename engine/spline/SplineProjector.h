#pragma once
// Finds the point of a spline closest to a target transform, on request: set the target, call
// ComputeNow, read ResultPercent (and Result for the point and its frame). The closest point is found
// to within 1e-4 of the spline's length.
//
// The spline is the `spline` field, or else the first Spline on this object or its ancestors.
// Content: {"type": "Engine.SplineProjector", "fields": {"spline": "Road", "projectTarget": "Player"}}
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/spline/Spline.h"

namespace engine {

class SplineProjector : public Component {
public:
    Transform* ProjectTarget() const { return projectTarget.Get(); }
    void SetProjectTarget(Transform* target) { projectTarget = target; }
    // Projects the target now; false (the result unchanged) without a target or a spline.
    bool ComputeNow();
    double ResultPercent() const { return resultPercent_; }
    const SplineSample& Result() const { return result_; }
    Spline* GetSpline() const;

    static void DeclareFields(FieldSet<SplineProjector>& fields) {
        fields.Optional("spline", &SplineProjector::spline)
            .Optional("projectTarget", &SplineProjector::projectTarget);
    }

    Ref<Spline> spline;
    Ref<Transform> projectTarget;

private:
    double resultPercent_ = 0;
    SplineSample result_;
};

}  // namespace engine
