#pragma once

#include "engine/audio/sounds.h"
#include "engine/physics/contact.h"

/// A level object that names the damage of a collision with it.
class IDamageable {
public:
    /// Leaves the damage to the force of the hit.
    static constexpr float NoDamageValue = -1;

    virtual ~IDamageable() = default;

    virtual float GetDamageValue() const = 0;
    virtual bool WasHit() const = 0;
};

/// A hazard that hurts cars at every touch: through its trigger, or as the solid thing that they run into.
class Damageable : public engine::Component, public engine::TriggerListener, public IDamageable {
public:
    static void Describe(engine::Type<Damageable>& type);

    float GetDamageValue() const override { return damage; }
    bool WasHit() const override { return false; }

private:
    void OnTriggerEnter(engine::Collider& other) override;

    float damage = 0;
    bool useTrigger = false;
    bool useOnBot = true;
    bool usePlayer = true;
    /// Played when the player enters, whether or not that hurts.
    engine::SoundId sound;
};
