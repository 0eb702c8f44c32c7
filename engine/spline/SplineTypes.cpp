/*
 * Ties the three spline components to the type names that content spells out, so changing a string
 * here breaks content that uses the old name.
 */
#include "engine/spline/SplineTypes.h"

#include "engine/content/TypeRegistration.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineProjector.h"

namespace engine {

void RegisterSplineTypes() {
    RegisterType<Spline>("Engine.Spline");
    RegisterType<SplineFollower>("Engine.SplineFollower");
    RegisterType<SplineProjector>("Engine.SplineProjector");
}

}  // namespace engine
