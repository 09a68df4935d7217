#pragma once

#include "engine/physics/contact.h"
#include "engine/scene/component.h"

class Trap;

namespace engine {
class Renderer;
}

/// The two flashing lights of a police car. They move on whenever `Update2` is called, as by an animation.
class PoliceSirens final : public engine::Component {
public:
    static void Describe(engine::Type<PoliceSirens>& type);

    /// A wave from 0 to 1, shifted by `offset` half turns.
    static float Pulse(float offset, float time);

    void Play() { isFlashing = true; }
    void Stop();
    void Update2();

private:
    engine::Ref<engine::Renderer> left;
    engine::Ref<engine::Renderer> right;
    float offset = 1;
    float frequency = 2;
    bool isFlashing = true;
};

/// Shoves whatever its object runs into.
class Plow final : public engine::Component, public engine::ContactListener {
public:
    static void Describe(engine::Type<Plow>& type);

private:
    void OnContact(const engine::Contact& contact) override;

    /// In world space, for one physics step.
    engine::Vec3 force{0, 1, 0};
};

/// A zone on the road that sets off a trap, ends it, or stops the bots that enter.
class TriggerDriveVehicle final : public engine::Component, public engine::TriggerListener {
public:
    static void Describe(engine::Type<TriggerDriveVehicle>& type);

private:
    void OnTriggerEnter(engine::Collider& other) override;
    /// Whether there is a trap and it takes part in this lap.
    bool IsTrapReady();

    /// The nearest above it, unless content names one.
    engine::Ref<Trap> trap;
    bool startEngine = false;
    bool stopEngine = false;
    bool endArea = false;
};

/// A zone on the road that locks or frees the player's steering and throttle.
class TriggerVehControll final : public engine::Component, public engine::TriggerListener {
public:
    static void Describe(engine::Type<TriggerVehControll>& type);

private:
    void OnTriggerEnter(engine::Collider& other) override;

    bool onPlayer = true;
    bool blockInputHorizontal = false;
    bool unblockInputHorizontal = false;
    bool blockInputVertical = false;
    bool unblockInputVertical = false;
    bool changeVisibility = false;
};
