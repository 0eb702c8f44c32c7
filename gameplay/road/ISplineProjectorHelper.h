#pragma once
namespace engine {
class Transform;
}

namespace TolvarGames::GamePlay::Road {

// Where along a spline a transform is closest, as a fraction in [0, 1].
class ISplineProjectorHelper {
public:
    virtual ~ISplineProjectorHelper() = default;
    virtual double GetClosestPercentage(engine::Transform& projectTarget) = 0;
};

}  // namespace TolvarGames::GamePlay::Road
