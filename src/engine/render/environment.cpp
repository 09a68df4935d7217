/*
 * Keeps the enabled environments in a list and gives out the last as the current weather, so
 * disabling it brings back the one before.
 */
#include "engine/render/environment.h"

#include "engine/render/frame/enabled.h"

namespace engine {

Vec3 Weather::ToSun() const {
    // The height is negated because a positive turn about x tips the z axis downwards.
    return FromEuler({-sunHeight, sunHeading, 0}) * Axis::Forward;
}

void Environment::Describe(Type<Environment>& type) {
    type.Field("sunHeight", &Environment::sunHeight);
    type.Field("sunHeading", &Environment::sunHeading);
    type.Field("sunColor", &Environment::sunColor);
    type.Field("skyLight", &Environment::skyLight);
    type.Field("groundLight", &Environment::groundLight);
    type.Field("shadowDistance", &Environment::shadowDistance);
    type.Field("zenithColor", &Environment::zenithColor);
    type.Field("horizonColor", &Environment::horizonColor);
    type.Field("fogStart", &Environment::fogStart);
    type.Field("fogEnd", &Environment::fogEnd);
    type.Field("backdrop", &Environment::backdrop);
}

const Weather& Environment::Current() {
    static const Weather clearDay;
    if (Enabled<Environment>.empty()) return clearDay;
    // The reference points into the component itself, so use it at once and do not keep it.
    return *Enabled<Environment>.back();
}

void Environment::OnEnable() {
    Enabled<Environment>.push_back(this);
}

void Environment::OnDisable() {
    std::erase(Enabled<Environment>, this);
}

}  // namespace engine
