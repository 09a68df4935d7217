/*
 * Breaks a prop when a car hits it: plays particles and a sound, hands out the reward, hurts the
 * player and hides the prop after a delay. A solid contact is passed on as a trigger entry of the
 * car's own collider, so both kinds of touch share one path. `playingParticle` holds the running
 * effect until Disappear or Restore stops it.
 */
#include "game/vehicles/hazards/destroyable.h"

#include <stdexcept>

#include "engine/async/waits.h"
#include "engine/physics/body.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/log.h"
#include "game/flow/helpers/layers_ext.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/pickups/spawn_manager.h"
#include "game/vehicles/car/vehicle.h"

using Managers::LevelManager;
using QNVehiclePhysics::Vehicle;

void Destroyable::Describe(engine::Type<Destroyable>& type) {
    type.Base<RBActivator>();
    type.Field("damage", &Destroyable::damage);
    type.Field("destroyEffect", &Destroyable::destroyEffect);
    type.Field("destroyEffectValue", &Destroyable::destroyEffectValue);
    type.Field("disableAfterHit", &Destroyable::disableAfterHit);
    type.Field("disableTime", &Destroyable::disableTime);
    type.Field("soundID", &Destroyable::soundID);
    type.Field("justEnableParticles", &Destroyable::justEnableParticles);
    type.Field("particle", &Destroyable::particle);
}

void Destroyable::Restore() {
    StopParticle();
    // A Disappear still waiting would otherwise hide the prop again after it was restored.
    StopAllRoutines();
    RBActivator::Restore();
}

void Destroyable::OnContact(const engine::Contact& contact) {
    if (!Ext::IsPlayerOrBotTag(contact)) return;
    if (useForceOnCollision) AddForce(CalculateForce());
    // The contact may be with a child part, so the car is looked up through the parents. Without a
    // car or its collider the prop does not break.
    const auto car = contact.other->Owner().GetInParents<Vehicle>();
    const auto body = car ? car->Get<engine::Collider>() : nullptr;
    if (body) OnTriggerEnter(*body);
}

void Destroyable::OnTriggerEnterPart2(engine::Collider& other) {
    SpawnParticle();
    engine::Sounds::Play(soundID, Owner().Position());
    if (disableAfterHit) Start(Disappear());
    ManageDestroyEffect();
    // The default of NoDamageValue is -1, so the comparison leaves out both that and zero.
    if (damage > 0 && Ext::IsPlayerTag(*vehTransform)) DamagePlayer(other);
}

void Destroyable::SpawnParticle() {
    if (!particle) return;
    // An effect inside the prop is played in place even if the content says otherwise; the flag is
    // corrected, so the error is logged once for this prop.
    if (!justEnableParticles && particle->Owner().IsInside(Owner())) {
        engine::Log::Error("Set justEnableParticles = true on {}", Name());
        justEnableParticles = true;
    }
    if (justEnableParticles) {
        particle->Owner().SetActive(true);
        playingParticle = particle;
    } else {
        const auto copy = SpawnManager::Instance->GetFromPool(&particle->Owner(), true, Owner().Position());
        playingParticle = copy->Get<engine::ParticleSystem>();
    }
    playingParticle->Play();
}

void Destroyable::StopParticle() {
    if (playingParticle) playingParticle->Stop();
    // A pooled effect may serve another prop from now on.
    playingParticle = nullptr;
}

engine::Routine Destroyable::Disappear() {
    co_await engine::Seconds(disableTime);
    // The effect is stopped on its own because a pooled copy is not part of the prop.
    StopParticle();
    Owner().SetActive(false);
}

void Destroyable::ManageDestroyEffect() {
    switch (destroyEffect) {
        case DestroyEffect::None: return;
        case DestroyEffect::Restore:
            // A bot that breaks the prop uses it up without any repair.
            if (Ext::IsPlayerTag(*vehTransform)) LevelManager::Instance->GetPlayer()->RestoreAllParts();
            return;
        case DestroyEffect::AddScore:
            if (const auto car = vehTransform->GetInParents<Vehicle>()) {
                ScoreEarned.Raise(car->VehicleID(), engine::ToInt(destroyEffectValue));
            }
            return;
        case DestroyEffect::AddToCollected:
            if (LevelManager::Instance) LevelManager::Instance->UpdateCounter_Destroyable(destroyEffectValue);
            return;
    }
    // Each known effect returns above, so only a value outside the enum gets here.
    throw std::out_of_range("There is no such destroy effect.");
}

void Destroyable::DamagePlayer(engine::Collider& other) {
    const auto car = vehTransform->GetInParents<Vehicle>();
    if (carVelocityReductionPercent != 0) {
        const auto body = car->GetBody();
        // A reduction of 25 leaves three quarters of the speed, 20 becoming 15; 100 stops the car.
        body->SetVelocity(body->Velocity() * (1 - carVelocityReductionPercent / 100));
    }
    car->TakeDamage(damage, &Owner(), other.ClosestPoint(Owner().Position()));
}
