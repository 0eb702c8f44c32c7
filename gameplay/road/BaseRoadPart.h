#pragma once
// A road part as the road manager tracks it: its spline follower marker and its sideways limits.
// TakeControl and ReleaseControl are hooks for derived parts; movement does not depend on them.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/spline/SplineFollower.h"

namespace TolvarGames::GamePlay::Road {

class RoadManager;

class BaseRoadPart : public engine::Component {
public:
    // Makes this the current road part; the argument (whatever entered) is ignored.
    void OnEnter(engine::Object* enterObject);

    virtual engine::Transform* GetFollowerTransform() { return follower.Get(); }
    virtual engine::Vec2 LeftRightoffset() { return leftRightOffset; }
    virtual void SetFollowerSpeed(float speed);
    virtual void DoFollow(bool follow);
    virtual void TakeControl() {}
    virtual void ReleaseControl() {}

    // The first RoadManager on this object or its ancestors, looked up once.
    RoadManager* roadManager();

    template <class T>
    static void DeclareRoadPartFields(engine::FieldSet<T>& fields) {
        fields.Optional("follower", &T::follower)
            .Optional("splineFollower", &T::splineFollower)
            .Optional("leftRightOffset", &T::leftRightOffset);
    }

    engine::Ref<engine::Transform> follower;
    engine::Ref<engine::SplineFollower> splineFollower;
    engine::Vec2 leftRightOffset{0, 0};

private:
    engine::Ref<RoadManager> _roadManager;
};

}  // namespace TolvarGames::GamePlay::Road
