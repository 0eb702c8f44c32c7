/*
 * Holds a joint's settings and flags what the physics world must redo. A setter never touches the
 * library: a change of body, axes or anchors sets needsRebuild_, a change of limits or springs
 * sets limitsDirty_, and the world's next step acts on both. Enabling registers the joint with the
 * world, disabling or destroying takes it out.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

CharacterJoint::CharacterJoint() = default;

CharacterJoint::~CharacterJoint() {
    // RemoveJoint clears world_, so a joint that was disabled first, or whose world is already
    // gone, skips this.
    if (world_) world_->RemoveJoint(*this);
}

void CharacterJoint::DeclareFields(FieldSet<CharacterJoint>& fields) {
    fields.Optional("connectedBody", &CharacterJoint::connectedBody_)
        .Optional("axis", &CharacterJoint::axis_)
        .Optional("swingAxis", &CharacterJoint::swingAxis_)
        .Optional("anchor", &CharacterJoint::anchor_)
        .Optional("connectedAnchor", &CharacterJoint::connectedAnchor_)
        .Optional("autoConfigureConnectedAnchor", &CharacterJoint::autoConfigureConnectedAnchor_)
        .Optional("lowTwistLimit", &CharacterJoint::lowTwistLimit_)
        .Optional("highTwistLimit", &CharacterJoint::highTwistLimit_)
        .Optional("swing1Limit", &CharacterJoint::swing1Limit_)
        .Optional("swing2Limit", &CharacterJoint::swing2Limit_)
        .Optional("twistLimitSpring", &CharacterJoint::twistLimitSpring_)
        .Optional("swingLimitSpring", &CharacterJoint::swingLimitSpring_);
}

void CharacterJoint::OnEnable() {
    PhysicsWorld::Get().AddJoint(*this);
}

void CharacterJoint::OnDisable() {
    if (world_) world_->RemoveJoint(*this);
}

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    // The old constraint goes on acting until the next step takes it down and builds the new one.
    needsRebuild_ = true;
}
void CharacterJoint::SetAxis(const Vec3& axis) {
    axis_ = axis;
    needsRebuild_ = true;
}
void CharacterJoint::SetSwingAxis(const Vec3& axis) {
    swingAxis_ = axis;
    needsRebuild_ = true;
}
void CharacterJoint::SetAnchor(const Vec3& anchor) {
    anchor_ = anchor;
    needsRebuild_ = true;
}
void CharacterJoint::SetConnectedAnchor(const Vec3& anchor) {
    // While automatic configuration is on, the next build overwrites this value with one worked
    // out from the anchor.
    connectedAnchor_ = anchor;
    needsRebuild_ = true;
}
void CharacterJoint::SetAutoConfigureConnectedAnchor(bool automatic) {
    autoConfigureConnectedAnchor_ = automatic;
    needsRebuild_ = true;
}
void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& limit) {
    lowTwistLimit_ = limit;
    // Limits need no rebuild: the joint frames stay as they were, and with them the rest pose.
    limitsDirty_ = true;
}
void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& limit) {
    highTwistLimit_ = limit;
    limitsDirty_ = true;
}
void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit) {
    swing1Limit_ = limit;
    limitsDirty_ = true;
}
void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit) {
    swing2Limit_ = limit;
    limitsDirty_ = true;
}
void CharacterJoint::SetTwistLimitSpring(const SoftJointLimitSpring& spring) {
    twistLimitSpring_ = spring;
    limitsDirty_ = true;
}
void CharacterJoint::SetSwingLimitSpring(const SoftJointLimitSpring& spring) {
    swingLimitSpring_ = spring;
    limitsDirty_ = true;
}

}  // namespace engine
