#pragma once
// The drivable surface of a road part: a flat strip of `width` laid along the spline, sampled every
// `segmentLength` world units, given to the MeshFilter on the same object when enabled. The spline
// is the `spline` field, or else the first Spline on this object or its ancestors.
//   {"type": "TolvarGames.GamePlay.Road.RoadSurface", "fields": {"width": 5, "segmentLength": 0.5}}
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/spline/Spline.h"

namespace TolvarGames::GamePlay::Road {

class RoadSurface : public engine::Component {
public:
    void OnEnable() override;
    // The strip's centre line in this object's local space; empty without a spline.
    std::vector<engine::Vec3> CentreLine() const;

    static void DeclareFields(engine::FieldSet<RoadSurface>& fields) {
        fields.Optional("spline", &RoadSurface::spline)
            .Optional("width", &RoadSurface::width)
            .Optional("segmentLength", &RoadSurface::segmentLength);
    }

    engine::Ref<engine::Spline> spline;
    float width = 5;
    float segmentLength = 0.5f;
};

}  // namespace TolvarGames::GamePlay::Road
