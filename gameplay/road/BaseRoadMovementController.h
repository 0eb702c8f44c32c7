#pragma once
// The shared part of every road part's movement controller: taking a follower (the spline follower
// restarts at the start of its spline), releasing it (the road part's root goes 5 seconds later
// while the follower still follows), and releasing on ExitRoadEvent while enabled.
//
// It sits on the object that carries the road part's spline follower, a child of the road part's
// root.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/spline/SplineFollower.h"
#include "framework/events/PlayerEvents.h"
#include "gameplay/road/IRoadFollower.h"
#include "gameplay/road/IRoadMovementController.h"

namespace TolvarGames::GamePlay::Road {

class DefaultSplineProjectorHelper;

class BaseRoadMovementController : public engine::Component, public IRoadMovementController {
public:
    // Seconds between a release while following and the road part's destruction.
    static constexpr double kRoadPartLifetimeAfterRelease = 5.0;

    void ReleaseControl() override;
    void TakeControl(IRoadFollower& roadFollower) override;
    virtual void ExitRoad(const Events::ExitRoadEvent& obj);

    void OnEnable() override;
    void OnDisable() override;

    bool DoControl() const { return doControl; }
    // The follower last given to TakeControl; null before that or once it is gone.
    IRoadFollower* RoadFollower() const;
    engine::SplineFollower* splineFollower();
    DefaultSplineProjectorHelper* splineProjectorHelper();

protected:
    engine::Ref<engine::Transform> roadFollowerTr;
    bool doControl = false;

private:
    engine::Ref<engine::SplineFollower> _splineFollower;
    engine::Ref<DefaultSplineProjectorHelper> _splineProjectorHelper;
    engine::Ref<engine::Component> roadFollower_;
};

}  // namespace TolvarGames::GamePlay::Road
