/*
 * Picks the car to hurt from the tag of whatever enters the trigger, damages it at the point
 * nearest the hazard, and plays a sound for the player.
 */
#include "game/vehicles/hazards/damageable.h"

#include "game/flow/helpers/layers_ext.h"
#include "game/flow/level/level_manager.h"
#include "game/vehicles/car/vehicle.h"

using Managers::LevelManager;
using QNVehiclePhysics::Vehicle;

void Damageable::Describe(engine::Type<Damageable>& type) {
    type.Field("damage", &Damageable::damage);
    type.Field("useTrigger", &Damageable::useTrigger);
    type.Field("useOnBot", &Damageable::useOnBot);
    type.Field("usePlayer", &Damageable::usePlayer);
    type.Field("sound", &Damageable::sound);
}

void Damageable::OnTriggerEnter(engine::Collider& other) {
    const bool isPlayer = Ext::IsPlayerTag(other.Owner());
    const engine::Vec3 position = Owner().Position();

    engine::Ref<Vehicle> victim;
    if (usePlayer && isPlayer && LevelManager::Instance) victim = LevelManager::Instance->GetPlayer();
    if (useOnBot && Ext::IsBotTag(other.Owner())) victim = other.Get<Vehicle>();
    // With `useTrigger` off nobody is hurt here, and the damage is only offered through
    // GetDamageValue.
    if (useTrigger && victim) victim->TakeDamage(damage, &Owner(), other.ClosestPoint(position));

    if (isPlayer) engine::Sounds::Play(sound, position);
}
