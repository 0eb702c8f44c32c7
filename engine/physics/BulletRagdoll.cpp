#include "engine/physics/BulletRagdoll.h"

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/BulletMath.h"

namespace engine {

using bullet::ToBt;

struct BulletRagdollState {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCapsuleShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btConeTwistConstraint>> joints;
    std::vector<float> masses;

    ~BulletRagdollState() {
        for (auto& joint : joints) world.removeConstraint(joint.get());
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }
};

BulletRagdoll::BulletRagdoll(const RagdollLayout& layout) : state_(std::make_unique<BulletRagdollState>()) {
    auto& s = *state_;
    s.world.setGravity(btVector3(0, -9.81f, 0));
    for (const RagdollBone& bone : layout.bones) {
        auto shape =
            std::make_unique<btCapsuleShape>(bone.radius, std::max(bone.height - 2 * bone.radius, 0.0f));
        btVector3 inertia;
        shape->calculateLocalInertia(bone.mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(bone.mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform.setOrigin(ToBt(bone.position));
        auto body = std::make_unique<btRigidBody>(info);
        body->setActivationState(DISABLE_DEACTIVATION);
        s.world.addRigidBody(body.get());
        s.shapes.push_back(std::move(shape));
        s.bodies.push_back(std::move(body));
        s.masses.push_back(bone.mass);
    }
    constexpr float kRadians = 3.14159265f / 180.0f;
    for (size_t i = 0; i < layout.bones.size(); ++i) {
        const RagdollBone& bone = layout.bones[i];
        if (bone.parent < 0) continue;
        btVector3 top = ToBt(bone.position + Vec3(0, bone.height * 0.5f, 0));
        // Twist along the bone (Y), as the component joints are set up.
        btTransform frame;
        frame.setIdentity();
        frame.getBasis().setValue(0, 0, 1, 1, 0, 0, 0, 1, 0);
        btTransform frameA = frame, frameB = frame;
        frameA.setOrigin(top - ToBt(bone.position));
        frameB.setOrigin(top - ToBt(layout.bones[bone.parent].position));
        auto joint =
            std::make_unique<btConeTwistConstraint>(*s.bodies[i], *s.bodies[bone.parent], frameA, frameB);
        joint->setLimit(layout.swingLimit * kRadians, layout.swingLimit * kRadians,
                        layout.twistLimit * kRadians);
        s.world.addConstraint(joint.get(), true);
        s.joints.push_back(std::move(joint));
    }
    positions_.resize(layout.bones.size());
    rotations_.resize(layout.bones.size());
}

BulletRagdoll::~BulletRagdoll() = default;

void BulletRagdoll::Step(const std::vector<Vec3>& targetPositions, const std::vector<Quat>& targetRotations,
                         float seconds, float positionalPerMass, float rotationalPerMass) {
    auto& s = *state_;
    for (size_t i = 0; i < s.bodies.size(); ++i) {
        btRigidBody& body = *s.bodies[i];
        const btTransform& pose = body.getWorldTransform();
        float positional = positionalPerMass * s.masses[i];
        btVector3 force = (ToBt(targetPositions[i]) - pose.getOrigin()) * positional;
        float cap = 1.5f * positional;
        if (force.length2() > cap * cap) force = force.normalized() * cap;
        body.applyForce(force, btVector3(0, 0, 0));
        btQuaternion own = pose.getRotation();
        Quat q = targetRotations[i] * glm::inverse(Quat(own.w(), own.x(), own.y(), own.z()));
        body.applyTorque(btVector3(q.x, q.y, q.z) * (rotationalPerMass * s.masses[i]));
    }
    s.world.stepSimulation(seconds, 0, seconds);
    for (size_t i = 0; i < s.bodies.size(); ++i) {
        const btTransform& pose = s.bodies[i]->getWorldTransform();
        btQuaternion r = pose.getRotation();
        positions_[i] = Vec3(pose.getOrigin().x(), pose.getOrigin().y(), pose.getOrigin().z());
        rotations_[i] = Quat(r.w(), r.x(), r.y(), r.z());
    }
}

}  // namespace engine
