/*
 * Registers the physics classes in a single call, each under a name that carries the module's
 * prefix, so that PhysicsMaterial, for one, becomes known as "Engine.PhysicsMaterial".
 */
#include "engine/physics/types.h"

#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"

namespace engine {

void RegisterPhysicsTypes() {
    TypeModule types("Engine");
    types.Add<PhysicsMaterial>("Engine.PhysicsMaterial");
    types.Add<Body>("Engine.Body");
    types.Add<Collider>("Engine.Collider");
    types.Add<BoxCollider>("Engine.BoxCollider");
    types.Add<SphereCollider>("Engine.SphereCollider");
    types.Add<CapsuleCollider>("Engine.CapsuleCollider");
    types.Add<MeshCollider>("Engine.MeshCollider");
    types.Add<Joint>("Engine.Joint");
    types.Add<BallJoint>("Engine.BallJoint");
    types.Add<HingeJoint>("Engine.HingeJoint");
}

}  // namespace engine
