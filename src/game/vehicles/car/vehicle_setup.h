#pragma once

#include "engine/animation/curve.h"
#include "engine/content/assets.h"

/// The tyres and dampers of a kind of car. Every look-up gives 0 for a first argument that is not finite.
class VehicleSetup : public engine::Asset {
public:
    static void Describe(engine::Type<VehicleSetup>& type);

    /// The slip is in percent.
    float GetLongitudinalForce(float slip) const;
    /// The slip is in degrees, the speed in m/s.
    float GetLateralForce(float slip, float speed) const;
    float GetDamperCurve(float compressionSpeed) const;
    float FrictionMultiplier() const { return frictionMultiplier; }

private:
    engine::Curve longitudinalFrictionCurve;
    engine::Curve lateralFrictionCurve;
    float peakWheelForce = 2000;
    float frictionMultiplier = 1;
    engine::Curve damperCurve;
    float damperPeakForce = 4000;
};
