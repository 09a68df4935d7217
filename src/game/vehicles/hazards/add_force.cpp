/*
 * Gives a car that enters the trigger one impulse, built from its own axes and its offset from an
 * optional goal. The player then has a cooldown, while a bot is pushed at every entry.
 */
#include "game/vehicles/hazards/add_force.h"

#include "engine/physics/body.h"
#include "engine/runtime/time.h"
#include "game/flow/helpers/layers_ext.h"

namespace {

constexpr float ForceUnit = 1000;
constexpr double CooldownSeconds = 2;

}  // namespace

void AddForce::Describe(engine::Type<AddForce>& type) {
    type.Field("detectPlayer", &AddForce::detectPlayer);
    type.Field("detectBot", &AddForce::detectBot);
    type.Field("goal", &AddForce::goal);
    type.Field("forceForward", &AddForce::forceForward);
    type.Field("forceUp", &AddForce::forceUp);
}

void AddForce::OnTriggerEnter(engine::Collider& other) {
    engine::Object& car = other.Owner();
    if (detectPlayer && Ext::IsPlayerTag(car) && engine::Time::RealNow() >= cooldownEnd) {
        Push(car);
        cooldownEnd = engine::Time::RealNow() + CooldownSeconds;
    }
    if (detectBot && Ext::IsBotTag(car)) Push(car);
}

void AddForce::Push(engine::Object& car) const {
    const auto body = car.Get<engine::Body>();
    if (!body) return;
    // The offset is not scaled by ForceUnit: 6 metres from the goal add 6, while a `forceForward`
    // of 5 adds 5000.
    const engine::Vec3 fromGoal = goal ? car.Position() - goal->Position() : engine::Vec3();
    body->AddImpulse(fromGoal + (car.Up() * forceUp + car.Forward() * forceForward) * ForceUnit);
}
