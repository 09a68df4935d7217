/*
 * Small components that sit on cars and road zones and act on their own: flashing lights, a push
 * on contact, and two kinds of trigger zone. The zones tell players from bots by the tag on the
 * collider's object, then look for the Vehicle among its parents when they need to act on the car.
 */
#include "game/vehicles/drama/vehicle_add_ons.h"

#include "engine/physics/body.h"
#include "engine/render/renderer.h"
#include "engine/runtime/log.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/traps/trap.h"
#include "game/vehicles/car/vehicle.h"

using QNVehiclePhysics::Vehicle;

void PoliceSirens::Describe(engine::Type<PoliceSirens>& type) {
    type.Field("left", &PoliceSirens::left);
    type.Field("right", &PoliceSirens::right);
    type.Field("offset", &PoliceSirens::offset);
    type.Field("frequency", &PoliceSirens::frequency);
    type.Method("Play", &PoliceSirens::Play);
    type.Method("Stop", &PoliceSirens::Stop);
    type.Method("Update2", &PoliceSirens::Update2);
}

float PoliceSirens::Pulse(float offset, float time) {
    // At offset 0 the wave starts at 0.5, falls to 0 at a time of pi/2 and peaks at 1 at 3pi/2.
    return engine::Clamp01(0.5f - 0.5f * std::sin(offset * engine::Pi + time));
}

void PoliceSirens::Stop() {
    // With the flag down Update2 returns early, so the lights stay at the zero alpha set here.
    isFlashing = false;
    left->tint.a = right->tint.a = 0;
}

void PoliceSirens::Update2() {
    if (!isFlashing) return;
    // The frequency is in radians a second: at 2, a full cycle takes about 3.14 seconds. The left
    // light gets the remainder, so the two alphas add up to 1.
    right->tint.a = Pulse(-offset, static_cast<float>(frequency * engine::Time::Now()));
    left->tint.a = 1 - right->tint.a;
}

void Plow::Describe(engine::Type<Plow>& type) {
    type.Field("force", &Plow::force);
}

void Plow::OnContact(const engine::Contact& contact) {
    // Colliders without a body, such as fixed scenery, are passed over.
    if (const auto body = contact.other->AttachedBody()) body->AddForce(force);
}

void TriggerDriveVehicle::Describe(engine::Type<TriggerDriveVehicle>& type) {
    type.Field("trap", &TriggerDriveVehicle::trap);
    type.Field("startEngine", &TriggerDriveVehicle::startEngine);
    type.Field("stopEngine", &TriggerDriveVehicle::stopEngine);
    type.Field("endArea", &TriggerDriveVehicle::endArea);
}

void TriggerDriveVehicle::OnTriggerEnter(engine::Collider& other) {
    const bool isPlayer = other.Owner().HasTag(GlobalString::Player);
    // At most one branch runs for each entry. If startEngine and endArea are both set, a player
    // only ever sets the trap off; startEngine and stopEngine can share a zone, since they answer
    // to different tags.
    if (startEngine && isPlayer) {
        if (IsTrapReady()) trap->OnTrapEnter();
    } else if (stopEngine && other.Owner().HasTag(GlobalString::Bot)) {
        if (const auto bot = other.Owner().GetInParents<Vehicle>()) bot->StopEngine();
    } else if (endArea && isPlayer) {
        if (IsTrapReady()) trap->OnTrapExit();
    }
}

bool TriggerDriveVehicle::IsTrapReady() {
    // Looked up on first need and then kept. If none is found, each later call searches and logs
    // again.
    if (!trap) trap = Owner().GetInParents<Trap>();
    if (!trap) engine::Log::Error("The trigger {} belongs to no trap", Owner().Path());
    return trap && trap->CheckIf_CanBePrepared();
}

void TriggerVehControll::Describe(engine::Type<TriggerVehControll>& type) {
    type.Field("onPlayer", &TriggerVehControll::onPlayer);
    type.Field("blockInputHorizontal", &TriggerVehControll::blockInputHorizontal);
    type.Field("unblockInputHorizontal", &TriggerVehControll::unblockInputHorizontal);
    type.Field("blockInputVertical", &TriggerVehControll::blockInputVertical);
    type.Field("unblockInputVertical", &TriggerVehControll::unblockInputVertical);
    type.Field("changeVisibility", &TriggerVehControll::changeVisibility);
}

void TriggerVehControll::OnTriggerEnter(engine::Collider& other) {
    if (!onPlayer || !other.Owner().HasTag(GlobalString::Player)) return;
    if (const auto car = other.Owner().GetInParents<Vehicle>()) {
        // Unblocking wins when both flags of an axis are set. Both axes are passed every time, so
        // a zone that blocks only steering passes false for the throttle.
        car->BlockInput(blockInputHorizontal && !unblockInputHorizontal, blockInputVertical && !unblockInputVertical,
                        changeVisibility);
    }
}
