#pragma once

#include "engine/audio/sounds.h"
#include "engine/physics/contact.h"

class Projectile;

/// What a pickup pays, and whether a crash drops it or a level places it.
enum class ItemType { headColl_Money, standalone_Money, headColl_Parts, standalone_Parts, standalone_Fuel };

/// Gold, health or fuel that the player collects by driving through it. It stands in a level, or comes from the pool.
class PickUp : public engine::Component, public engine::TriggerListener, public engine::ContactListener {
public:
    static void Describe(engine::Type<PickUp>& type);

    /// Its own value, or else that of its kind.
    float GetValue() const;
    void SetValue(float newValue) { value = newValue; }
    ItemType GetType() const { return itemType; }
    bool IsSpawned() const { return !standalone; }
    bool IsCollected() const { return isCollected; }

    /// Makes it available. The zero vector leaves it where it is; `addForce` throws a pooled one up.
    void Enable(const engine::Vec3& position = {}, bool addForce = false);
    /// The same, with a force of the caller's on top of the throw.
    void Enable(const engine::Vec3& position, const engine::Vec3& forceDir, bool addForce);
    /// Sends it along an arc to the target.
    void Enable(const engine::Vec3& position, const engine::Vec3& targetPos);
    /// Unless forced, a standalone pickup shrinks away first.
    void Disable(bool force);
    void AddForce();
    void CollectObject();

    /// What shows, and spins.
    const engine::Ref<engine::Object>& Model() const { return model; }

private:
    static constexpr float ValueOfKind = -1;

    void OnAttach() override;
    void OnCreate() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnContact(const engine::Contact& contact) override;
    void AfterLevelUnload();

    void PayOut() const;
    engine::Routine Disappear();
    engine::Task<> Renew();

    engine::Ref<engine::Object> model;
    bool standalone = false;
    ItemType itemType = ItemType::headColl_Money;
    float value = ValueOfKind;
    bool useAutoRenewal = false;
    float autoRenewalDelay = 0;
    engine::Ref<engine::Object> templateParticleOnCollect;
    engine::SoundId soundOnCollect;

    engine::Ref<engine::Collider> colCollider;
    std::vector<engine::Ref<engine::Object>> enableOnCollision;
    bool useRigidBodyForce = false;
    engine::Ref<engine::Body> rb;
    float spreadX = 300;
    float forceUp = 1200;
    engine::Vec3 forceAddative{};
    engine::Ref<Projectile> projectile;
    bool isCollected = false;
};

/// Spins the pickups on and below its object while the player is near, so that a far row costs one comparison.
class PickUpSpinner : public engine::Component {
    void OnFirstFrame() override;
    void OnFrame() override;

    std::vector<engine::Ref<engine::Object>> models;
    float range = 0;
};
