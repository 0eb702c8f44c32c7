#include "util/Ray.h"

#include <glm/geometric.hpp>

namespace TolvarGames::Utilities {

Ray::Ray(const engine::Vec3& origin, const engine::Vec3& direction) : origin(origin) {
    // A zero direction stays zero rather than turning into NaNs.
    const float length = glm::length(direction);
    this->direction = length > 0 ? direction / length : engine::Vec3(0, 0, 0);
}

}  // namespace TolvarGames::Utilities
