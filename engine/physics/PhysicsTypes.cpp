/*
 * Binds the physics settings and component classes to their full type names, in one call.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/content/TypeRegistration.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    RegisterType<PhysicsSettings>("Engine.PhysicsSettings");
    RegisterType<Rigidbody>("Engine.Rigidbody");
    // Collider is abstract, since Shape is pure virtual, so no plain Collider can be created under
    // this name; the concrete shapes have their own entries.
    RegisterType<Collider>("Engine.Collider");
    RegisterType<SphereCollider>("Engine.SphereCollider");
    RegisterType<CapsuleCollider>("Engine.CapsuleCollider");
    RegisterType<BoxCollider>("Engine.BoxCollider");
    RegisterType<CharacterJoint>("Engine.CharacterJoint");
}

}  // namespace engine
