/*
 * Registers the hazard components and two of their enums with the engine's type system, each under
 * a text name of its own. As the names are separate strings, renaming a C++ type leaves its
 * registered name unchanged.
 */
#include "game/vehicles/hazards/types.h"

#include "game/vehicles/hazards/add_force.h"
#include "game/vehicles/hazards/destroyable.h"
#include "game/vehicles/hazards/projectile.h"
#include "game/vehicles/hazards/ragdoll.h"
#include "game/vehicles/hazards/train.h"

void RegisterHazardTypes() {
    engine::TypeModule types("Assembly-Gamecode");
    // The names are paired with the values by hand, so a new enumerator has no name here until it
    // is added to the list.
    types.AddEnum<ColliderType>("ColliderType", {{"Mesh", ColliderType::Mesh},
                                                 {"MeshConvex", ColliderType::MeshConvex},
                                                 {"Box", ColliderType::Box},
                                                 {"Sphere", ColliderType::Sphere},
                                                 {"None", ColliderType::None}});
    types.AddEnum<DestroyEffect>("DestroyEffect", {{"None", DestroyEffect::None},
                                                   {"Restore", DestroyEffect::Restore},
                                                   {"AddScore", DestroyEffect::AddScore},
                                                   {"AddToCollected", DestroyEffect::AddToCollected}});
    types.Add<RBActivator>("RBActivator");
    types.Add<Destroyable>("Destroyable");
    types.Add<Damageable>("Damageable");
    // The dot is part of the registered name and stands where C++ writes the namespace.
    types.Add<QNRagdoll::RagdollCtrl>("QNRagdoll.RagdollCtrl");
    types.Add<QNRagdoll::RagdollActivator>("QNRagdoll.RagdollActivator");
    types.Add<Projectile>("Projectile");
    types.Add<AddForce>("AddForce");
    types.Add<Train>("Train");
    types.Add<TrainLocation>("TrainLocation");
}
