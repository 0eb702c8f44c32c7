#pragma once
// A marker that travels along a spline. Its own transform is the road frame: positioned on the
// spline, forward along it, right across it, up as the spline's up.
//
// While `follow` is set it moves `followSpeed` world units per second along the spline (negative
// goes back), in every physics step before the components' OnPhysicsStep (the BeforePhysicsStep
// phase), so that physics-step code reads the marker where it is for this step. It stops at the end
// (or the start, going back) of the spline. SetPercent puts it at a fraction at once.
//
// The spline is the `spline` field, or else the first Spline on this object or its ancestors (found
// once per enabling and again only when that spline is gone).
// Content: {"type": "Engine.SplineFollower",
//           "fields": {"spline": "Road", "follow": true, "followSpeed": 6, "startPercent": 0}}
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/spline/Spline.h"

namespace engine {

class SplineFollower : public Component {
public:
    bool Follow() const { return follow; }
    void SetFollow(bool value) { follow = value; }
    float FollowSpeed() const { return followSpeed; }
    void SetFollowSpeed(float speed) { followSpeed = speed; }

    // Where the marker is, as a fraction of the spline's length.
    double Percent() const { return percent_; }
    void SetPercent(double fraction);
    // The spline point the marker sits on.
    const SplineSample& Result() const { return result_; }
    Spline* GetSpline() const;

    // Moves by followSpeed over `seconds` when following; the follower service calls this.
    void Advance(float seconds);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(FieldSet<SplineFollower>& fields) {
        fields.Optional("spline", &SplineFollower::spline)
            .Optional("follow", &SplineFollower::follow)
            .Optional("followSpeed", &SplineFollower::followSpeed)
            .Optional("startPercent", &SplineFollower::startPercent);
    }

    Ref<Spline> spline;
    bool follow = true;
    float followSpeed = 0;
    double startPercent = 0;

private:
    void Place();
    mutable Ref<Spline> foundSpline_;  // the spline above, when `spline` is not set
    double percent_ = 0;
    SplineSample result_;
};

}  // namespace engine
