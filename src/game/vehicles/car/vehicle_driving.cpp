// The forces that move a car, and driving it by hand.

#include "engine/input/input.h"
#include "engine/physics/body.h"
#include "engine/render/renderer.h"
#include "engine/runtime/log.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/input/ui_input_system.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/damage/vehicle_part.h"

namespace QNVehiclePhysics {
namespace {

using CourseSpline::OffsetRange;
using engine::Key;
using engine::Vec3;

constexpr float KmhPerMetreASecond = 3.6f;
/// With its engine off, the player's car brakes this hard until it is this slow, and then freezes.
constexpr float EngineOffBraking = 4;
constexpr float FreezingSpeed = 3;
/// How much further the speed controller aims for each unit of the body's drag.
constexpr float DragAllowance = 0.2f;
constexpr int FrontWheelCount = 2;
constexpr float SnapStep = 0.01f;
// At 0.01 a step, SnapToGround lowers a car by at most 6.01 before it gives up.
constexpr int MostSnapSteps = 601;
constexpr float PedalDeadZone = 0.1f;

// The value of the current segment wins when there is a segment and its field is set; otherwise
// the car's own value holds. Each field falls back by itself, so a segment may change the speed
// and leave the braking alone.
template <class T>
T SegmentValue(const std::optional<OffsetRange>& segment, T OffsetRange::*field, T own) {
    return segment && (*segment).*field != OffsetRange::Unset ? (*segment).*field : own;
}

// Both keys held together cancel out to 0.
float KeyAxis(bool negative, bool positive) {
    return static_cast<float>(positive) - static_cast<float>(negative);
}

engine::Vec2 ReadStick() {
    using namespace UI_InputSystem::Base;
    return UIInputSystem::ME ? UIInputSystem::ME->GetAxis(JoyStickAction::JoyDirection) : engine::Vec2();
}

engine::Vec2 ReadKeys() {
    const auto held = &engine::Input::IsHeld;
    return {KeyAxis(held(Key::Left) || held(Key::A), held(Key::Right) || held(Key::D)),
            KeyAxis(held(Key::Down), held(Key::Up))};
}

}  // namespace

bool Vehicle::AnyWhlOnGround() const {
    return std::ranges::any_of(wheels, &Wheel::IsOnGround);
}

bool Vehicle::IsMovingXZ() {
    const Vec3 velocity = GetBody()->Velocity();
    return velocity.x > 1 || velocity.z > 1;
}

int Vehicle::GetDestSpeed() const {
    return forwardInput ? GetCurrSpeedInput() : GetCurrDefaultSpeed();
}

int Vehicle::GetCurrDefaultSpeed() const {
    return SegmentValue(currSegment, &OffsetRange::speedDefault, speedDefault);
}

int Vehicle::GetCurrSpeedInput() const {
    return SegmentValue(currSegment, &OffsetRange::speedInput, speedInput);
}

int Vehicle::GetMinSpeed() const {
    return SegmentValue(currSegment, &OffsetRange::speedMin, speedMin);
}

// The pedal scales only the input value: an acceleration of 8 at half throttle gives 4. The
// default value is used in full.
float Vehicle::GetAcceleration() const {
    if (forwardInput)
        return SegmentValue(currSegment, &OffsetRange::accelerationInput, accelerationInput) * throttleInput;
    return SegmentValue(currSegment, &OffsetRange::accelerationDefault, accelerationDefault);
}

float Vehicle::GetBrakePower() const {
    if (backInput) return SegmentValue(currSegment, &OffsetRange::brakingPowerInput, brakingInput) * brakeInputValue;
    return SegmentValue(currSegment, &OffsetRange::brakingPower, brakingDefault);
}

// Copies the row, so the caller's pointer need not outlive the call. Null returns the car to its
// own values.
void Vehicle::SetSegment(const OffsetRange* segment) {
    if (segment) {
        currSegment = *segment;
    } else {
        currSegment.reset();
    }
}

void Vehicle::SetAxis(float steer, float newThrottle, float newBrake) {
    turnDir = steer;
    throttle = newThrottle;
    // VehicleSplineFollow passes KeepBrake each time it steers, so that it leaves alone the brake
    // set by UpdateInputs.
    if (newBrake != KeepBrake) brake = newBrake;
}

// ControlSpeed goes first because it refreshes the velocity and speed, and StabiliseRoll last
// because it needs the count of grounded wheels from StepWheels.
void Vehicle::OnPhysicsStep() {
    if (isDestroyed) return;
    ControlSpeed();
    // A stopped bot is frozen where it was snapped to the ground: its wheels would find the same ground every step,
    // and their forces would move nothing.
    if (isPlayer || !rBody->IsKinematic()) StepWheels();
    StabiliseRoll();
}

void Vehicle::ControlSpeed() {
    worldVelocity = GetBody()->Velocity();
    currSpeed = engine::Length(worldVelocity) * KmhPerMetreASecond;
    const auto destSpeed = static_cast<float>(GetDestSpeed());
    const auto minSpeed = static_cast<float>(GetMinSpeed());
    const Vec3 forward = Owner().Forward();
    // Stores the push in fields for the call at the end. The target is flattened, so the engine
    // never pulls up or down, and the factor is multiplied by the mass, so heavy and light cars
    // respond alike.
    const auto aim = [this](const Vec3& target, float factor) {
        velocityNew = {target.x, 0, target.z};
        force = factor * rBody->Mass();
    };

    // Exactly at a limit nothing here applies, and the last step's push is repeated.
    if (isPlayer && !isDriving) {
        if (currSpeed <= FreezingSpeed) {
            if (!rBody->IsKinematic()) rBody->SetKinematic(true);
            return;
        }
        aim(-forward, EngineOffBraking);
    } else if (currSpeed > destSpeed) {
        aim(-forward, brakingAfterLimit);
    } else if (brake == 0) {
        // The aim lies beyond the speed at which pushing stops. With a destination of 100 and
        // speedEQ of 10 the car pulls towards 110 until it reaches 100, so the pull does not fade
        // just before the limit.
        const float topSpeed = destSpeed + static_cast<float>(speedEQ);
        if (currSpeed < destSpeed) aim(forward * topSpeed, GetAcceleration() + accelerationEQ);
    } else if (currSpeed > minSpeed) {
        aim(forward * -minSpeed, GetBrakePower() + brakingEQ);
    } else if (currSpeed < minSpeed) {
        // ApplyForceToReachVelocity returns at once for a zero target, so a braked car already
        // below its minimum speed simply coasts.
        aim({}, brakingDefault);
    }
    ApplyForceToReachVelocity(velocityNew, force);
}

// Pushes along the target only: the velocity is projected onto it, so sideways sliding is not
// opposed here. The early return also keeps Normalize from a zero vector.
void Vehicle::ApplyForceToReachVelocity(Vec3 target, float strength) {
    if (strength == 0 || target == Vec3()) return;
    target += engine::Normalize(target) * (DragAllowance * rBody->Drag());
    // The strength that closes the whole gap in one step, since force is mass times change of
    // speed over time. A stronger one would overshoot: 1000 kg and a step of 0.02 s give 50000.
    const float limit = rBody->Mass() / engine::Time::Step;
    // The target is in km/h and the velocity in m/s, so a car pulls hard right up to its limit. Cars are tuned to that.
    rBody->AddForce((target - engine::Project(worldVelocity, target)) * engine::Clamp(strength, -limit, limit));
}

void Vehicle::StepWheels() {
    wheelsOnGround = 0;
    for (int index = 0; Wheel & wheel : wheels) {
        const Vec3 lift{0, wheel.UpdateMe().y, 0};
        // The first two entries of wheels take the front grip, so the order of that list matters.
        wheel.SetControls(turnDir * steerPower, maxTorque, stability, index++ < FrontWheelCount ? frontGrip : rearGrip);
        GetBody()->AddForceAt(lift + wheel.UpdateForces(), wheel.TireContactPoint());
        if (wheel.IsOnGround()) ++wheelsOnGround;
    }
}

// Does nothing until the car has first been on the ground. From then on it damps roll whenever two
// wheels or fewer touch: an angularStability of 0.2 leaves 0.8 of the roll after each step, with
// pitch and yaw unchanged.
void Vehicle::StabiliseRoll() {
    if (!activeHelpers) {
        activeHelpers = isOnGround;
    } else if (wheelsOnGround <= 2) {
        Vec3 spin = Owner().DirectionToLocal(rBody->AngularVelocity());
        spin.z *= 1 - angularStability;
        rBody->SetAngularVelocity(Owner().DirectionToWorld(spin));
    }
}

// Only ever lowers the car, and stops as soon as one wheel touches. The wheels must be stepped
// after each move, because their contact is found anew only then.
void Vehicle::SnapToGround() {
    for (Wheel& wheel : wheels) wheel.SetToInitPos();
    StepWheels();
    for (int steps = 0; !AnyWhlOnGround(); ++steps) {
        if (steps == MostSnapSteps) return engine::Log::Error("The car \"{}\" finds no ground to stand on.", Name());
        Owner().SetPosition(Owner().Position() - engine::Axis::Up * SnapStep);
        StepWheels();
    }
}

void Vehicle::BlockInput(bool horizontalBlocked, bool verticalBlocked, bool changeVisibility) {
    if (!isPlayer) return;
    inputBlocked_Horizontal = horizontalBlocked;
    inputBlocked_Vertical = verticalBlocked;
    // UpdateInputs leaves a blocked axis as it is, so without these zeroes the last steering or
    // pedal value would stay in force.
    if (horizontalBlocked) steerInput = 0;
    if (verticalBlocked) throttleInput = brakeInputValue = 0;
    PlayerInputBlocked.Raise(horizontalBlocked, verticalBlocked, changeVisibility);
}

void Vehicle::UpdateInputs() {
    if (IsBot() || inputBlocked || isDestroyed) return;
    const bool usesStick = GameManager::Instance->UseGUIInput();
    const engine::Vec2 axes = usesStick ? ReadStick() : ReadKeys();
    const float lastBrakeInput = brakeInputValue;

    if (!inputBlocked_Horizontal) steerInput = axes.x;
    if (!inputBlocked_Vertical) {
        // The stick is not clamped: pulled down to -0.7 it gives a throttle of -0.7 and a brake of
        // 0.7. The dead zone below then turns the negative one into no input.
        throttleInput = usesStick ? axes.y : engine::Clamp01(axes.y);
        brakeInputValue = usesStick ? -axes.y : engine::Clamp01(-axes.y);
    }
    // Worked out even while vertical input is blocked, so the zeroes left by BlockInput release
    // both pedals here.
    forwardInput = throttleInput > PedalDeadZone;
    backInput = brakeInputValue > PedalDeadZone;
    // With keys, the throttle stays as SetAxis last wrote it.
    if (usesStick) throttle = forwardInput ? throttleInput : 0;
    brake = backInput ? brakeInputValue : 0;
    if (brakeInputValue != lastBrakeInput) UpdateStopLights();
}

void Vehicle::UpdateStopLights() {
    const auto renderer = partsList.empty() ? nullptr : partsList.front()->Get<engine::MeshRenderer>();
    if (!renderer) return;
    engine::Color& emission = renderer->SharedMaterial()->emission;
    // The first colour is kept because the emission is overwritten below. Once the brake is
    // released that becomes black, and the hue could not be read back from it.
    if (!stopLightColor) stopLightColor = emission;

    // The same hue and saturation, as bright as the brake is pressed. Black has neither, and so turns white.
    const Vec3 color{stopLightColor->r, stopLightColor->g, stopLightColor->b};
    const float brightest = std::max({color.x, color.y, color.z});
    // A stored colour of (0.5, 0.25, 0) is first scaled to (1, 0.5, 0); a brake of 0.8 then gives
    // (0.8, 0.4, 0).
    const Vec3 lit = (brightest > 0 ? color / brightest : Vec3(1)) * engine::Clamp01(brakeInputValue);
    emission = {lit.x, lit.y, lit.z};
}

}  // namespace QNVehiclePhysics
