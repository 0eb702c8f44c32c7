#pragma once
// A spline placed in the scene: control points local to its scene object, open or closed. Queries
// are in world space; the world curve is rebuilt when the points or the object's transform change.
//
// Content: {"type": "Engine.Spline", "fields": {"points": [[x, y, z], ...], "closed": false}}
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/spline/SplinePath.h"

namespace engine {

class Spline : public Component {
public:
    const std::vector<Vec3>& Points() const { return points; }
    bool Closed() const { return closed; }
    void SetPoints(std::vector<Vec3> localPoints, bool isClosed = false);

    // World length, and the world point and frame at a fraction of it.
    float Length() const { return World().Length(); }
    SplineSample Evaluate(double fraction) const { return World().Evaluate(fraction); }
    // The fraction of the point closest to a world point.
    double Project(const Vec3& worldPoint) const { return World().Project(worldPoint); }
    const SplinePath& World() const;

    static void DeclareFields(FieldSet<Spline>& fields) {
        fields.Required("points", &Spline::points).Optional("closed", &Spline::closed);
    }

    std::vector<Vec3> points;
    bool closed = false;

private:
    mutable SplinePath world_;
    mutable Mat4 builtFor_{0.0f};
    mutable std::vector<Vec3> builtPoints_;
    mutable bool builtClosed_ = false;
    mutable bool built_ = false;
};

}  // namespace engine
