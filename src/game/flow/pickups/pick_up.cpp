/*
 * Pays the player for driving through a pickup, then takes it out of play and readies it for its
 * next use. A touch leads to CollectObject, which pays by kind and calls Disable; once the object
 * is inactive, OnDisable clears isCollected and gives a spawned pickup back to the pool. A spawned
 * one re-enters play through Enable, thrown by a force or carried by its projectile, and OnContact
 * stops it where it lands. A standalone one shrinks in place and can renew itself. The spinner
 * only turns the models.
 */
#include "game/flow/pickups/pick_up.h"

#include <stdexcept>

#include "engine/animation/tween.h"
#include "engine/math/random.h"
#include "engine/physics/body.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/helpers/extension_methods.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/pickups/spawn_manager.h"
#include "game/flow/progress/attribute_holder.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/hazards/projectile.h"

using engine::Vec3;
using Managers::LevelManager;

namespace {

constexpr float ShrinkTime = 1;

/// In degrees: a second, and from one pickup of a row to the next.
constexpr double SpinSpeed = 130;
// The third model of a row is thus 50 degrees behind the first.
constexpr float SpinStagger = 25;
/// The degrees by which a pickup lags to show its face for longer than its edge.
constexpr float SpinLinger = 22;
constexpr float SpinRange = 160;

}  // namespace

void PickUp::Describe(engine::Type<PickUp>& type) {
    type.Field("standalone", &PickUp::standalone);
    type.Field("itemType", &PickUp::itemType);
    type.Field("value", &PickUp::value);
    type.Field("useAutoRenewal", &PickUp::useAutoRenewal);
    type.Field("autoRenewalDelay", &PickUp::autoRenewalDelay);
    type.Field("templateParticleOnCollect", &PickUp::templateParticleOnCollect);
    type.Field("soundOnCollect", &PickUp::soundOnCollect);
    type.Field("model", &PickUp::model);
    type.Field("colCollider", &PickUp::colCollider);
    type.Field("enableOnCollision", &PickUp::enableOnCollision);
    type.Field("useRigidBodyForce", &PickUp::useRigidBodyForce);
    type.Field("rb", &PickUp::rb);
    type.Field("spreadX", &PickUp::spreadX);
    type.Field("forceUp", &PickUp::forceUp);
}

void PickUp::OnAttach() {
    // References set in content are kept; only empty ones are looked up on the object itself.
    if (useRigidBodyForce && !rb) rb = Get<engine::Body>();
    if (IsSpawned() && !colCollider) colCollider = Get<engine::BoxCollider>();
    projectile = Get<Projectile>();
}

void PickUp::OnCreate() {
    // A standalone pickup ends with its level anyway.
    if (IsSpawned()) GameManager::AfterLevelUnload.Add(this, &PickUp::AfterLevelUnload);
}

void PickUp::AfterLevelUnload() {
    Disable(true);
}

float PickUp::GetValue() const {
    // Exactly -1 stands for the value of the kind, so a pickup set to 0 really pays 0.
    if (value != ValueOfKind) return value;
    const GlobalConfigSO& config = *GameManager::Instance->Config();
    switch (itemType) {
        case ItemType::headColl_Money: return config.HeadCollMoney_Value();
        case ItemType::standalone_Money: return config.SceneryMoney_Value();
        case ItemType::headColl_Parts: return config.HeadCollParts_Value();
        case ItemType::standalone_Parts: return config.SceneryParts_Value();
        case ItemType::standalone_Fuel: return config.SceneryFuel_Value();
    }
    throw std::out_of_range("itemType");
}

void PickUp::Enable(const Vec3& position, bool addForce) {
    if (position != Vec3(0)) Owner().SetPosition(position);
    const bool isThrown = addForce && IsSpawned();
    // OnContact switched the collider off at the last landing, and a reused pickup would otherwise
    // stay without it.
    if (IsSpawned() && colCollider) colCollider->SetEnabled(true);
    // The body is reset before the object becomes active and pushed only afterwards, so a throw
    // doesn't start from what the last flight left.
    if (isThrown) ExtensionMethods::Reset(*rb, false);
    Owner().SetActive(true);
    if (isThrown) AddForce();
}

void PickUp::Enable(const Vec3& position, const Vec3& forceDir, bool addForce) {
    forceAddative = forceDir;
    Enable(position, addForce);
}

void PickUp::Enable(const Vec3& position, const Vec3& targetPos) {
    Enable(position);
    if (projectile) projectile->Enable(targetPos);
}

void PickUp::AddForce() {
    // Drawn separately for x and z. With the defaults each lies between -300 and 300, against 1200
    // upwards.
    const auto spread = [this] { return spreadX != 0 ? spreadX * engine::Random.Range(-1.0f, 1.0f) : 0; };
    const float x = spread();
    const float z = spread();
    // The caller's extra force is used up by this throw, or the next user of the pooled object
    // would inherit it.
    rb->AddForce(Vec3(x, forceUp, z) + std::exchange(forceAddative, Vec3(0)));
}

void PickUp::OnTriggerEnter(engine::Collider& other) {
    // A drop starts right above the car, which would swallow it unseen.
    if (projectile && projectile->IsEnabled()) return;
    // A standalone pickup stays active while it shrinks, so without the flag a second touch in
    // that second would pay again.
    if (!isCollected && other.Owner().HasTag(GlobalString::Player)) CollectObject();
}

void PickUp::OnContact(const engine::Contact&) {
    if (standalone) return;
    if (rb) rb->SetKinematic(true);
    if (colCollider) colCollider->SetEnabled(false);
    for (const auto& object : enableOnCollision) object->SetActive(true);
    // From here on OnTriggerEnter no longer turns the player away. A pickup with nothing to switch
    // on keeps its projectile running.
    if (projectile && !enableOnCollision.empty()) projectile->Disable();
}

// The flag is set before anything is paid and stays up until OnDisable, which Renew relies on to
// know that the pickup has gone.
void PickUp::CollectObject() {
    isCollected = true;
    PayOut();
    const Vec3 position = Owner().Position();
    if (templateParticleOnCollect) SpawnManager::Instance->GetFromPool(templateParticleOnCollect, true, position);
    engine::Sounds::Play(soundOnCollect, position);
    Disable(false);
    if (standalone && useAutoRenewal) Renew();
}

void PickUp::PayOut() const {
    LevelManager& level = *LevelManager::Instance;
    switch (itemType) {
        case ItemType::headColl_Money:
        // Money is paid in whole units, so 12.7 adds 12, while health and fuel keep their
        // fraction.
        case ItemType::standalone_Money: return level.UpdateCounter_Pickup(std::trunc(GetValue()));
        case ItemType::headColl_Parts:
        case ItemType::standalone_Parts: return level.GetPlayer()->AttHolder()->AddHealth(GetValue());
        case ItemType::standalone_Fuel: return level.GetPlayer()->AttHolder()->AddFuel(GetValue());
    }
    throw std::out_of_range("itemType");
}

void PickUp::Disable(bool force) {
    if (force || IsSpawned()) {
        Owner().SetActive(false);
    } else {
        Start(Disappear());
    }
}

engine::Routine PickUp::Disappear() {
    co_await engine::Tween::Scale(Owner(), Vec3(0), ShrinkTime);
    Owner().SetActive(false);
}

engine::Task<> PickUp::Renew() {
    co_await engine::Seconds(autoRenewalDelay);
    while (isCollected) co_await engine::NextFrame();
    // With a delay of 0.4 the pickup is still shrinking, so the loop above waits out the rest of
    // the second until OnDisable clears the flag. Enabling it earlier would let Disappear switch
    // it off again.
    Enable();
}

void PickUp::OnDisable() {
    isCollected = false;
    for (const auto& object : enableOnCollision) {
        if (object) object->SetActive(false);
    }
    // Undoes the shrinking, or a renewed pickup would come back at scale zero.
    if (standalone) return Owner().SetLocalScale(Vec3(1));
    if (rb) rb->SetKinematic(true);
    // Or its next user would see it finish this flight.
    if (projectile) projectile->Disable();
    // Without a spawn manager or its pool, the pickup is simply left inactive.
    if (SpawnManager::Instance && SpawnManager::Instance->PickUpPool())
        SpawnManager::Instance->PickUpPool()->Release(this);
}

// Models are gathered once, so a pickup added below this object later doesn't spin. The range
// grows with the farthest one: a pickup 40 away makes it 200, which keeps 160 around the end of a
// long row.
void PickUpSpinner::OnFirstFrame() {
    for (const auto& pickUp : Owner().GetAllInChildren<PickUp>(engine::Inactive::Include)) {
        if (!pickUp->Model()) continue;
        models.push_back(pickUp->Model());
        range = std::max(range, SpinRange + engine::Distance(Owner().Position(), pickUp->Owner().Position()));
    }
}

void PickUpSpinner::OnFrame() {
    const auto player = LevelManager::Instance ? LevelManager::Instance->GetPlayer() : nullptr;
    if (!player || engine::Distance(player->Owner().Position(), Owner().Position()) > range) return;
    // The remainder is taken in double before the cast, so the angle stays fine-grained however
    // long the game runs. At 3 seconds, 390 degrees become 30.
    auto angle = static_cast<float>(std::fmod(engine::Time::Now() * SpinSpeed, 360));
    for (const auto& model : models) {
        // The sine swings twice a turn: an angle of 45 shows as 23 and 135 as 157, while 0, 90 and
        // 180 stay put. The model therefore turns at about 0.23 of its speed around 0 and 180, and
        // 1.77 around 90 and 270.
        const float turn = angle - SpinLinger * std::sin(2 * engine::ToRadians(angle));
        model->SetLocalRotation(engine::AngleAxis(turn, engine::Axis::Up));
        angle -= SpinStagger;
    }
}
