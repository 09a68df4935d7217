/*
 * Turns a probe of the ground into the suspension and tyre forces of one wheel, and poses the
 * visible wheel to match. FitTo has to come first, because the forces read the body and the setup
 * it stores. UpdateMe leaves the contact, the compression and the grip in fields that UpdateForces
 * reads, so they must run in that order. The spin that UpdateForces leaves behind feeds its own
 * next call and UpdateVisual. VehicleSetup's curves turn slip and compression speed into forces.
 */
#include "game/vehicles/car/wheel.h"

#include "engine/content/content_node.h"
#include "engine/physics/body.h"
#include "engine/physics/casts.h"
#include "game/flow/helpers/extension_methods.h"
#include "game/vehicles/car/vehicle_setup.h"

using engine::Vec3;

namespace {

/// How far below the pivot the ray starts, in lengths of the spring. Compression counts from there too.
constexpr float RayStart = 0.8f;
constexpr float StabilityLift = 0.25f;
constexpr float BrakeStrength = 5000;
constexpr float Percent = 100;
/// The visible wheel makes one turn for each metre.
constexpr float DegreesPerMetre = 360;

// At rest the slip ratio is 0 / 0, which is not a number. Taken as 0 it means no slip, instead of
// spreading into the forces.
float FiniteOrZero(float value) {
    return std::isfinite(value) ? value : 0;
}

}  // namespace

void VehicleSetup::Describe(engine::Type<VehicleSetup>& type) {
    type.Field("longitudinalFrictionCurve", &VehicleSetup::longitudinalFrictionCurve);
    type.Field("lateralFrictionCurve", &VehicleSetup::lateralFrictionCurve);
    type.Field("peakWheelForce", &VehicleSetup::peakWheelForce);
    type.Field("frictionMultiplier", &VehicleSetup::frictionMultiplier);
    type.Field("damperCurve", &VehicleSetup::damperCurve);
    type.Field("damperPeakForce", &VehicleSetup::damperPeakForce);
}

float VehicleSetup::GetLongitudinalForce(float slip) const {
    if (!std::isfinite(slip)) return 0;
    // The curve sees only the size of the slip and the sign is put back after, so -20 gives the
    // exact opposite of 20.
    return engine::Sign(slip) * longitudinalFrictionCurve.Evaluate(std::abs(slip)) * peakWheelForce;
}

float VehicleSetup::GetLateralForce(float slip, float speed) const {
    if (!std::isfinite(slip)) return 0;
    // The peak outgrows peakWheelForce only once Step * speed exceeds 2: with a step of 0.02 s
    // that is above 100 m/s, and at 150 it is 1.5 times as high.
    const float peak = std::max(peakWheelForce, engine::Time::Step * peakWheelForce * speed / 2);
    return peak * engine::Sign(slip) * lateralFrictionCurve.Evaluate(std::abs(slip));
}

float VehicleSetup::GetDamperCurve(float compressionSpeed) const {
    if (!std::isfinite(compressionSpeed)) return 0;
    return damperPeakForce * damperCurve.Evaluate(std::abs(compressionSpeed));
}

namespace QNVehiclePhysics {

void Wheel::Describe(engine::Type<Wheel>& type) {
    type.Field("enabled", &Wheel::enabled);
    type.Field("dummy", &Wheel::dummy).Attribute(engine::Required{});
    type.Field("visual", &Wheel::visual);
    type.Field("rotation", &Wheel::rotation);
    type.Field("radius", &Wheel::radius);
    type.Field("steer", &Wheel::steer);
    type.Field("throttle", &Wheel::throttle);
    type.Field("braking", &Wheel::braking);
}

void Wheel::FitTo(engine::Ref<engine::Body> body, std::shared_ptr<VehicleSetup> carSetup,
                  engine::LayerMask groundLayers, float suspensionLength, float suspensionSpring) {
    rBody = body;
    setup = std::move(carSetup);
    layerMask = groundLayers;
    springLength = suspensionLength;
    springStiffness = suspensionSpring;
}

void Wheel::SetControls(float steeringAngle, float torque, float stability, float grip) {
    steering = steeringAngle;
    motorTorque = torque;
    stabilityHeight = stability;
    longitudinalGrip = lateralGrip = grip;
}

Vec3 Wheel::UpdateMe() {
    // Cleared before the early return, so that a detached wheel reports no ground and UpdateForces
    // gives nothing for it.
    isOnGround = false;
    ground = nullptr;
    if (!enabled) return {};
    dummy->SetLocalRotation(engine::AngleAxis(steer * steering, engine::Axis::Up));

    const Vec3 pivot = dummy->Position();
    const Vec3 up = dummy->Up();
    // On level ground with a spring of 0.5, the ray covers 0.4 to 0.9 below the pivot. Ground at
    // 0.7 is hit at a distance of 0.3, which leaves a compression of 0.2.
    const std::optional<engine::RayHit> hit =
        useJobs ? engine::Raycast({pivot - engine::Axis::Up * (RayStart * springLength), -up}, springLength, layerMask,
                                  probeMemory)
                : engine::SphereCast({pivot, -up}, radius, springLength, layerMask);
    if (!hit) {
        // With the spring fully extended here, the next landing measures its compression speed
        // from zero.
        springCompression = normalGrip = 0;
        return {};
    }

    isOnGround = true;
    ground = hit->collider;
    groundPoint = hit->point;
    // Level ground gives 1, a slope of 60 degrees 0.5, and a wall or an overhang 0.
    normalGrip = engine::Clamp01(hit->normal.y);
    tireContactPoint = hit->point + engine::Axis::Up * (stabilityHeight * StabilityLift);

    const float lastCompression = std::exchange(springCompression, springLength - hit->distance);
    const float seconds = engine::Time::Delta();
    const float compressionSpeed = seconds > 0 ? (springCompression - lastCompression) / seconds : 0;
    // The damper's curve gives a factor without direction. Multiplying by the signed speed makes
    // it add to the spring while that shortens and take from it while it extends.
    return up * (springCompression * springStiffness + setup->GetDamperCurve(compressionSpeed) * compressionSpeed);
}

Vec3 Wheel::UpdateForces() {
    if (!isOnGround) return {};
    const Vec3 forward = dummy->Forward();
    const Vec3 right = dummy->Right();
    const Vec3 groundVelocity = rBody->VelocityAt(groundPoint);
    const float longitudinalSlip = engine::Dot(groundVelocity, forward);
    const float lateralSlip = engine::Dot(groundVelocity, right);

    // This is still the spin from the previous call; it is replaced further down.
    const float rimSpeed = angularVelocity * radius;
    // The absolute value keeps the angle within 90 degrees either way when reversing. Sliding 1
    // sideways while rolling 10 gives about 5.7 degrees.
    const float slipAngle = FiniteOrZero(engine::ToDegrees(std::atan2(lateralSlip, std::abs(longitudinalSlip))));
    const float slipRatio =
        FiniteOrZero((rimSpeed - longitudinalSlip) / std::max(std::abs(rimSpeed), std::abs(longitudinalSlip)));
    const float longitudinalForce = longitudinalGrip * setup->GetLongitudinalForce(slipRatio * Percent);
    const float lateralForce = lateralGrip * setup->GetLateralForce(slipAngle, engine::Length(groundVelocity));

    const float torque = throttle * motorTorque;
    // The spin is set afresh from the ground speed, so torque does not build up over several
    // steps.
    angularVelocity = longitudinalSlip / radius + torque * engine::Time::Step;
    angularVelocity -= std::min(angularVelocity * radius, longitudinalSlip) * braking * BrakeStrength;

    // Each force fades in with the slip across it, and not with its own.
    const float smAngle = engine::Clamp01(std::abs(lateralSlip) * setup->FrictionMultiplier());
    const float smRatio = engine::Clamp01(std::abs(longitudinalSlip) * setup->FrictionMultiplier());
    // The lateral force has the sign of the sideways slide, so subtracting it works against the
    // slide. Without any slip both shares are 0 and only the torque is left.
    return (forward * (torque + smAngle * longitudinalForce * radius) - right * (smRatio * lateralForce)) * normalGrip;
}

void Wheel::UpdateVisual(float seconds) const {
    if (!enabled) return;
    if (visual) {
        // In the air the compression is 0, so the wheel hangs a full spring length below the
        // pivot.
        const Vec3 drop = engine::Axis::Up * (springLength - springCompression);
        visual->SetLocalPose(dummy->LocalPosition() - drop, dummy->LocalRotation());
    }
    // It spins about its axle alone, so one turn about that axis does what a turn by three angles would.
    if (rotation) {
        const float degrees = seconds * angularVelocity * radius * DegreesPerMetre;
        rotation->SetLocalRotation(rotation->LocalRotation() * engine::AngleAxis(degrees, engine::Axis::Right));
    }
}

void Wheel::SaveInitPos() {
    initPos = dummy->LocalPosition();
    initRot = dummy->LocalRotation();
}

void Wheel::SetToInitPos() {
    isOnGround = false;
    ground = nullptr;
    // Before its car's creation it has no saved pose.
    if (!rBody) return;
    dummy->SetLocalPose(initPos, initRot);
    ExtensionMethods::Reset(*rBody);
}

}  // namespace QNVehiclePhysics
