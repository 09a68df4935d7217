#pragma once

#include "game/vehicles/hazards/damageable.h"
#include "game/vehicles/hazards/rb_activator.h"

namespace engine {
class ParticleSystem;
}

/// What breaking a prop earns.
enum class DestroyEffect {
    None,
    /// A full repair of the player's car.
    Restore,
    /// Points for the car that broke it.
    AddScore,
    /// Gold for the player, whoever broke it.
    AddToCollected,
};

/// A breakable prop with particles, a sound and a reward. It can hurt and slow the player's car, but never a bot.
class Destroyable : public RBActivator, public engine::ContactListener, public IDamageable {
public:
    static void Describe(engine::Type<Destroyable>& type);

    /// Raised when a car earns points by destroying a prop: its row in the score list, and the points.
    static inline engine::Event<int, int> ScoreEarned;

    float GetDamageValue() const override { return damage; }
    bool WasHit() const override { return WasTriggered(); }
    DestroyEffect Effect() const { return destroyEffect; }
    /// Also calls off a disappearance.
    void Restore() override;

private:
    void OnContact(const engine::Contact& contact) override;
    void OnTriggerEnterPart2(engine::Collider& other) override;

    void SpawnParticle();
    void StopParticle();
    engine::Routine Disappear();
    void ManageDestroyEffect();
    void DamagePlayer(engine::Collider& other);

    float damage = NoDamageValue;
    DestroyEffect destroyEffect = DestroyEffect::None;
    float destroyEffectValue = 0;
    bool disableAfterHit = true;
    float disableTime = 2;
    engine::SoundId soundID;
    /// Whether `particle` is part of the prop; otherwise a pooled copy of it plays.
    bool justEnableParticles = false;
    engine::Ref<engine::ParticleSystem> particle;

    engine::Ref<engine::ParticleSystem> playingParticle;
};
