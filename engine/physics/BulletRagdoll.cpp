/*
 * Simulates a jointed set of bones in a Bullet world of its own and pulls each bone towards a
 * target pose. The constructor turns the layout into bodies, then joints, then ground boxes; Step
 * applies springs, lift and drag, advances the world once, counts trigger contacts and copies the
 * poses back. Those copied poses are also the input of the next Step's springs, so they must match
 * the bodies between steps. Ground and triggers are static boxes that can come and go while it
 * runs, known by their index in one shared list.
 */
#include "engine/physics/BulletRagdoll.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/BulletMath.h"

namespace engine {

using bullet::FromBt;
using bullet::Pose;
using bullet::ToBt;

namespace {

constexpr float kRadians = 3.14159265f / 180.0f;
constexpr float kBallJointLimit = 170;  // degrees; all limits at or above it make a ball joint

// Bones are in one group that meets only the ground, unless the layout lets them touch.
constexpr int kBoneGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kGroundGroup = btBroadphaseProxy::StaticFilter;
// Bullet pairs two objects only when each one's group is in the other's mask. Triggers accept the
// bone group alone, so they ignore the ground and each other.
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kTriggerMark = 1;  // user index of a trigger box

// A static box (ground or trigger) with its shape.
struct StaticBox {
    // Both live on the heap because the object points at the shape and the world at the object;
    // those pointers must survive the vector growing.
    std::unique_ptr<btBoxShape> shape;
    std::unique_ptr<btCollisionObject> object;
};

// A bone's height includes the round ends, while Bullet wants only the part between them: height 2
// with radius 0.5 gives 1. A height below the diameter gives 0, which is a sphere. Any direction
// other than 0 or 2 means the y axis.
std::unique_ptr<btConvexShape> MakeShape(const RagdollBone& bone) {
    if (bone.sphere) return std::make_unique<btSphereShape>(bone.radius);
    const float cylinder = std::max(bone.height - 2 * bone.radius, 0.0f);
    if (bone.direction == 0) return std::make_unique<btCapsuleShapeX>(bone.radius, cylinder);
    if (bone.direction == 2) return std::make_unique<btCapsuleShapeZ>(bone.radius, cylinder);
    return std::make_unique<btCapsuleShape>(bone.radius, cylinder);
}

bool IsBallJoint(const RagdollJoint& joint) {
    return joint.lowTwistLimit <= -kBallJointLimit && joint.highTwistLimit >= kBallJointLimit &&
           joint.swing1Limit >= kBallJointLimit && joint.swing2Limit >= kBallJointLimit;
}

// The joint's frame in the bone: x along the twist axis, z along the swing axis.
Quat JointBasis(const RagdollJoint& joint) {
    Vec3 x = glm::length(joint.axis) > 1e-6f ? glm::normalize(joint.axis) : Vec3(1, 0, 0);
    // Removes the part of the swing axis that lies along x, so that the two are perpendicular even
    // if the layout's axes are not.
    Vec3 z = joint.swingAxis - glm::dot(joint.swingAxis, x) * x;
    // A swing axis that is zero or parallel to x leaves nothing, so any perpendicular will do. The
    // test avoids crossing x with a near parallel: x = (0, 1, 0) is crossed with (1, 0, 0) and
    // gives (0, 0, -1).
    if (glm::length(z) < 1e-6f)
        z = std::abs(x.y) < 0.9f ? glm::cross(x, Vec3(0, 1, 0)) : glm::cross(x, Vec3(1, 0, 0));
    z = glm::normalize(z);
    // The middle column is z cross x, which keeps the basis right-handed; a mirrored one has no
    // quaternion.
    return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

}  // namespace

// The order of the members matters, as they are destroyed in reverse: joints before the bodies
// they refer to, bodies before their shapes, compounds before their children, and the world before
// the solver, broadphase and dispatcher it points at.
struct BulletRagdollState {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCompoundShape>> compounds;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    std::vector<StaticBox> boxes;  // ground and triggers; a removed one stays as an empty slot
    std::vector<RagdollBone> bones;

    // The world outlives the bodies and boxes during destruction, so everything is taken out of it
    // first, joints before the bodies they connect.
    ~BulletRagdollState() {
        for (auto& joint : joints) world.removeConstraint(joint.get());
        for (auto& body : bodies) world.removeRigidBody(body.get());
        for (auto& box : boxes)
            if (box.object) world.removeCollisionObject(box.object.get());
    }

    size_t AddBox(const RagdollGround& ground, bool trigger) {
        const Vec3 half = glm::max(ground.size * 0.5f, Vec3(1e-4f));
        StaticBox box{std::make_unique<btBoxShape>(ToBt(half)), std::make_unique<btCollisionObject>()};
        // The margin lies inside the box and must not exceed its smallest half extent: a slab 0.02
        // thick has a half extent of 0.01 and gets a margin of 0.01, not 0.04.
        box.shape->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z))));
        box.object->setCollisionShape(box.shape.get());
        box.object->setWorldTransform(Pose(ground.centre, ground.rotation));
        box.object->setActivationState(ISLAND_SLEEPING);  // never moves: its bounds stay as they are
        if (trigger) {
            box.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Step recognises triggers by this mark; bones and ground keep Bullet's default index
            // of -1.
            box.object->setUserIndex(kTriggerMark);
            world.addCollisionObject(box.object.get(), kTriggerGroup, kBoneGroup);
        } else {
            box.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            world.addCollisionObject(box.object.get(), kGroundGroup, btBroadphaseProxy::AllFilter ^ kGroundGroup);
        }
        boxes.push_back(std::move(box));
        return boxes.size() - 1;
    }
    // The slot is emptied, not erased, so the other indices stay valid. An index out of range or
    // already removed does nothing.
    void RemoveBox(size_t index) {
        if (index >= boxes.size() || !boxes[index].object) return;
        world.removeCollisionObject(boxes[index].object.get());
        boxes[index] = StaticBox{};
    }
};

BulletRagdoll::BulletRagdoll(const RagdollLayout& layout) : state_(std::make_unique<BulletRagdollState>()) {
    auto& s = *state_;
    s.bones = layout.bones;
    s.world.setGravity(ToBt(layout.gravity));
    s.world.setForceUpdateAllAabbs(false);  // the ground never moves
    const int boneMask = layout.bonesCollide ? btBroadphaseProxy::AllFilter : kGroundGroup | kTriggerGroup;
    for (const RagdollBone& bone : layout.bones) {
        auto shape = MakeShape(bone);
        btCollisionShape* bodyShape = shape.get();
        // A collider off the body's origin is a child of a compound, as the world places it; the
        // compound's inertia is also the one the world's bodies get.
        if (glm::length(bone.centre) > 1e-6f) {
            auto compound = std::make_unique<btCompoundShape>(true, 4);
            compound->addChildShape(Pose(bone.centre, Quat(1, 0, 0, 0)), shape.get());
            bodyShape = compound.get();
            s.compounds.push_back(std::move(compound));
        }
        btVector3 inertia;
        bodyShape->calculateLocalInertia(bone.mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(bone.mass, nullptr, bodyShape, inertia);
        info.m_startWorldTransform = Pose(bone.position, bone.rotation);
        info.m_linearDamping = 0;  // drag is applied before each step
        info.m_angularDamping = 0;
        info.m_friction = 0.6f;
        auto body = std::make_unique<btRigidBody>(info);
        // Step applies forces without waking anything, so a bone that fell asleep would stop
        // following its target.
        body->setActivationState(DISABLE_DEACTIVATION);
        // Otherwise adding the body would give it the world's gravity; each bone gets its own
        // below, zero when it does not use gravity.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (bone.continuousCollision) {
            btVector3 low, high;
            bodyShape->getAabb(btTransform::getIdentity(), low, high);
            const btVector3 half = (high - low) * 0.5f;
            // With a smallest half extent of 0.1, a bone that moves more than 0.05 in one step is
            // swept as a sphere of radius 0.08, so it does not pass through thin ground.
            const float smallest = std::max(std::min(half.x(), std::min(half.y(), half.z())), 1e-3f);
            body->setCcdMotionThreshold(smallest * 0.5f);
            body->setCcdSweptSphereRadius(smallest * 0.8f);
        }
        body->setContactProcessingThreshold(BT_LARGE_FLOAT);
        s.world.addRigidBody(body.get(), kBoneGroup, boneMask);
        body->setGravity(bone.useGravity ? ToBt(layout.gravity) : btVector3(0, 0, 0));
        s.shapes.push_back(std::move(shape));
        s.bodies.push_back(std::move(body));
    }
    // Joints need a second pass because a parent may come later in the list than its child. A
    // negative parent marks a bone without a joint.
    for (size_t i = 0; i < layout.bones.size(); ++i) {
        const RagdollBone& bone = layout.bones[i];
        if (bone.parent < 0) continue;
        const RagdollJoint& joint = bone.joint;
        btRigidBody& own = *s.bodies[i];
        btRigidBody& parent = *s.bodies[bone.parent];
        std::unique_ptr<btTypedConstraint> constraint;
        if (IsBallJoint(joint)) {
            constraint = std::make_unique<btPoint2PointConstraint>(own, parent, ToBt(joint.anchor),
                                                                   ToBt(joint.connectedAnchor));
        } else {
            const Quat basis = JointBasis(joint);
            const float low = std::clamp(joint.lowTwistLimit, -179.0f, 179.0f);
            const float high = std::clamp(joint.highTwistLimit, -179.0f, 179.0f);
            // The library's twist range is symmetric: this bone's frame turns to the middle of it.
            const btQuaternion middle(btVector3(1, 0, 0), -0.5f * (low + high) * kRadians);
            btTransform frameA = Pose(joint.anchor, basis);
            frameA.setRotation(frameA.getRotation() * middle);
            // The rest rotation carries the same axes into the parent's frame, so the joint's
            // angles are measured from the rest pose.
            const btTransform frameB = Pose(joint.connectedAnchor, joint.restRotation * basis);
            auto cone = std::make_unique<btConeTwistConstraint>(own, parent, frameA, frameB);
            auto clampAngle = [](float degrees) { return std::clamp(degrees, 0.0f, 179.0f); };
            cone->setLimit(clampAngle(joint.swing1Limit) * kRadians, clampAngle(joint.swing2Limit) * kRadians,
                           0.5f * std::abs(high - low) * kRadians);
            constraint = std::move(cone);
        }
        s.world.addConstraint(constraint.get(), true);  // jointed bones never touch
        s.joints.push_back(std::move(constraint));
    }
    // The list of boxes is still empty here, so the layout's ground boxes get the indices 0, 1, 2
    // and so on in their own order.
    for (const RagdollGround& ground : layout.ground) AddGround(ground);
    positions_.resize(layout.bones.size());
    rotations_.resize(layout.bones.size());
    for (size_t i = 0; i < layout.bones.size(); ++i) {
        positions_[i] = layout.bones[i].position;
        rotations_[i] = layout.bones[i].rotation;
    }
}

// Defined here because the state's type is complete only in this file.
BulletRagdoll::~BulletRagdoll() = default;

size_t BulletRagdoll::AddGround(const RagdollGround& ground) {
    return state_->AddBox(ground, false);
}

void BulletRagdoll::RemoveGround(size_t ground) {
    state_->RemoveBox(ground);
}

size_t BulletRagdoll::AddTrigger(const RagdollGround& box) {
    return state_->AddBox(box, true);
}

void BulletRagdoll::RemoveTrigger(size_t trigger) {
    state_->RemoveBox(trigger);
}

// Both target lists need an entry for every bone, in the layout's order; their sizes are not
// checked.
void BulletRagdoll::Step(const std::vector<Vec3>& targetPositions, const std::vector<Quat>& targetRotations,
                         float seconds, float positionalPerMass, float rotationalPerMass,
                         const Quat& runnerRotation) {
    auto& s = *state_;
    const Vec3 right = runnerRotation * Vec3(1, 0, 0);
    const Vec3 up = runnerRotation * Vec3(0, 1, 0);
    const Vec3 forward = runnerRotation * Vec3(0, 0, 1);
    for (size_t i = 0; i < s.bodies.size(); ++i) {
        btRigidBody& body = *s.bodies[i];
        const RagdollBone& bone = s.bones[i];
        const float positional = positionalPerMass * bone.mass;
        Vec3 force = (targetPositions[i] - positions_[i]) * positional;
        const float length = glm::length(force);
        // The pull grows with the distance only up to 1.5 units: a bone 4 units away is pulled as
        // hard as one at 1.5. Lift is added after the cap and so is not limited by it.
        const float cap = 1.5f * positional;
        if (length > cap) force *= cap / length;
        const Vec3 lift = bone.liftPerMass * bone.mass;
        force += right * lift.x + up * lift.y + forward * lift.z;
        body.applyCentralForce(ToBt(force));
        // The torque is not limited, and a target on the far hemisphere pushes the long way round.
        const Quat q = targetRotations[i] * glm::inverse(rotations_[i]);
        // The vector part of q is the axis times the sine of half the angle, so an error of 60
        // degrees gives half the full strength.
        body.applyTorque(ToBt(Vec3(q.x, q.y, q.z) * (rotationalPerMass * bone.mass)));
        // Dividing, unlike multiplying by 1 - drag * seconds, cannot reverse the velocity however
        // large the drag: drag 2 over 0.02 s divides by 1.04.
        body.setLinearVelocity(body.getLinearVelocity() / (1 + bone.drag * seconds));
        body.setAngularVelocity(body.getAngularVelocity() / (1 + bone.angularDrag * seconds));
    }
    // Zero substeps makes Bullet advance by exactly the given time in one step, with no leftover
    // carried over.
    s.world.stepSimulation(seconds, 0, seconds);
    // The step's own narrow phase found the trigger contacts; count the touching pairs.
    triggerContacts_ = 0;
    btDispatcher& dispatcher = *s.world.getDispatcher();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        if (manifold.getBody0()->getUserIndex() != kTriggerMark && manifold.getBody1()->getUserIndex() != kTriggerMark)
            continue;
        // Bullet also keeps points that are close but still apart, so only a distance of zero or
        // less counts. The break counts a pair once, however many points it has.
        for (int c = 0; c < manifold.getNumContacts(); ++c)
            if (manifold.getContactPoint(c).getDistance() <= 0) {
                ++triggerContacts_;
                break;
            }
    }
    for (size_t i = 0; i < s.bodies.size(); ++i) {
        const btTransform& pose = s.bodies[i]->getWorldTransform();
        positions_[i] = FromBt(pose.getOrigin());
        // The library's quaternion may come with either sign: keep the one nearest the last.
        const Quat rotation = FromBt(pose.getRotation());
        // A flipped sign would also flip the vector part of q in the next Step and so reverse the
        // torque.
        rotations_[i] = glm::dot(rotation, rotations_[i]) < 0 ? -rotation : rotation;
    }
}

}  // namespace engine
