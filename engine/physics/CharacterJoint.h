#pragma once
// A ragdoll joint between the body on this object and a connected body (or the world when none):
// a twist about `axis` between a low and a high limit, and a swing about `swingAxis` (swing 1) and
// about axis x swingAxis (swing 2), each up to its limit. Limits are soft and may be changed every
// physics step (at most 179 degrees; when every limit is 170 or more, as the loose 177 set is, the
// joint is a plain ball joint and the bone turns freely). Bounciness and the limit
// springs soften the limits; the contact distance is kept for content but the solver needs none.
// The joint is built (or rebuilt after a change of body, axes or anchors) at the next physics step.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Types.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct NativeJoint;

struct SoftJointLimit {
    float limit = 0;  // degrees
    float bounciness = 0;
    float contactDistance = 0;
    static void DeclareFields(FieldSet<SoftJointLimit>& fields) {
        fields.Optional("limit", &SoftJointLimit::limit)
            .Optional("bounciness", &SoftJointLimit::bounciness)
            .Optional("contactDistance", &SoftJointLimit::contactDistance);
    }
};

struct SoftJointLimitSpring {
    float spring = 0;  // 0: a hard limit
    float damper = 0;
    static void DeclareFields(FieldSet<SoftJointLimitSpring>& fields) {
        fields.Optional("spring", &SoftJointLimitSpring::spring)
            .Optional("damper", &SoftJointLimitSpring::damper);
    }
};

class CharacterJoint : public Component {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    Rigidbody* ConnectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);
    const Vec3& Axis() const { return axis_; }
    void SetAxis(const Vec3& axis);
    const Vec3& SwingAxis() const { return swingAxis_; }
    void SetSwingAxis(const Vec3& axis);
    // In this object's local space.
    const Vec3& Anchor() const { return anchor_; }
    void SetAnchor(const Vec3& anchor);
    // In the connected body's local space; worked out from the anchor when the joint is built
    // while automatic configuration is on.
    const Vec3& ConnectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const Vec3& anchor);
    bool AutoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool automatic);

    const SoftJointLimit& LowTwistLimit() const { return lowTwistLimit_; }
    const SoftJointLimit& HighTwistLimit() const { return highTwistLimit_; }
    const SoftJointLimit& Swing1Limit() const { return swing1Limit_; }
    const SoftJointLimit& Swing2Limit() const { return swing2Limit_; }
    void SetLowTwistLimit(const SoftJointLimit& limit);
    void SetHighTwistLimit(const SoftJointLimit& limit);
    void SetSwing1Limit(const SoftJointLimit& limit);
    void SetSwing2Limit(const SoftJointLimit& limit);
    const SoftJointLimitSpring& TwistLimitSpring() const { return twistLimitSpring_; }
    const SoftJointLimitSpring& SwingLimitSpring() const { return swingLimitSpring_; }
    void SetTwistLimitSpring(const SoftJointLimitSpring& spring);
    void SetSwingLimitSpring(const SoftJointLimitSpring& spring);

    // True once the joint acts in the simulation.
    bool IsBuilt() const { return native_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(FieldSet<CharacterJoint>& fields);

private:
    friend class PhysicsWorld;
    void MarkRebuild() { needsRebuild_ = true; }

    Ref<Rigidbody> connectedBody_;
    Vec3 axis_{1, 0, 0};
    Vec3 swingAxis_{0, 1, 0};
    Vec3 anchor_{0, 0, 0};
    Vec3 connectedAnchor_{0, 0, 0};
    bool autoConfigureConnectedAnchor_ = true;
    SoftJointLimit lowTwistLimit_{-20, 0, 0};
    SoftJointLimit highTwistLimit_{70, 0, 0};
    SoftJointLimit swing1Limit_{40, 0, 0};
    SoftJointLimit swing2Limit_{40, 0, 0};
    SoftJointLimitSpring twistLimitSpring_;
    SoftJointLimitSpring swingLimitSpring_;

    PhysicsWorld* world_ = nullptr;
    NativeJoint* native_ = nullptr;
    bool needsRebuild_ = true;
    bool limitsDirty_ = true;
    float appliedTwistOffset_ = 0;  // degrees the body's frame is turned to centre the twist range
};

}  // namespace engine
