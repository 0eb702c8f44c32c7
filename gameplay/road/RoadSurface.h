#pragma once
// The drivable surface of a road part: a flat strip of `width` laid along the spline, sampled every
// `segmentLength` world units, given to the MeshFilter on the same object when enabled. The spline
// is the `spline` field, or else the first Spline on this object or its ancestors.
//   {"type": "TolvarGames.GamePlay.Road.RoadSurface", "fields": {"width": 5, "segmentLength": 0.5}}
// The strip spans along the spline's own right axis at every sample and faces its up axis, so at
// the ends it lies square to the spline's end frames: two parts laid end to start (a road chain)
// meet edge to edge, with the same normal on both sides of the joint.
#include <memory>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/spline/Spline.h"

namespace TolvarGames::GamePlay::Road {

class RoadSurface : public engine::Component {
public:
    void OnEnable() override;
    // The strip in this object's local space; an empty mesh without a spline.
    std::shared_ptr<engine::Mesh> BuildMesh() const;

    static void DeclareFields(engine::FieldSet<RoadSurface>& fields) {
        fields.Optional("spline", &RoadSurface::spline)
            .Optional("width", &RoadSurface::width)
            .Optional("segmentLength", &RoadSurface::segmentLength);
    }

    engine::Ref<engine::Spline> spline;
    float width = 5;
    float segmentLength = 0.5f;

private:
    const engine::Spline* Path() const;
    int SegmentCount(const engine::Spline& path) const;
};

}  // namespace TolvarGames::GamePlay::Road
