// What a car makes of a contact: whether it counts, whom it met, and what that costs.

#include "engine/physics/body.h"
#include "engine/runtime/scope_exit.h"
#include "game/flow/audio/sound_controller.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/level/level_config_so.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/pickups/spawn_manager.h"
#include "game/vehicles/camera/vehicle_camera_follow.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/car/vehicle_spline_follow.h"
#include "game/vehicles/drama/slow_motion_system.h"
#include "game/vehicles/drama/vehicle_particles.h"
#include "game/vehicles/hazards/damageable.h"
#include "game/vehicles/path/routix_source.h"

namespace QNVehiclePhysics {
namespace {

namespace Tag = GlobalString;
using engine::Object;
using engine::Ref;
using engine::Vec3;
using Managers::LevelManager;

/// A hit throws the car as a blast from a metre below the point of contact would.
constexpr float BlastPerHitForce = 3000;
constexpr float BlastRadius = 10;
/// Between these angles off the nose, another car is alongside.
constexpr float AlongsideFrom = 45;
// The range is open at 45 and closed at 135, so PushOut refuses a bearing of exactly 45 degrees
// and accepts one of exactly 135.
constexpr float AlongsideTo = 135;
constexpr int DropLead = 30;
constexpr float DropHeight = 1.5f;
constexpr float DropInterval = 0.1f;

const GlobalConfigSO& Global() {
    return *GameManager::Instance->Config();
}

const LevelConfigSO& Level() {
    return *LevelManager::Instance->Config();
}

// A null enemy matches no tag and gives the plain BotDead or PlayerDead. For the player, an
// obstacle is asked about before an attacker, so an enemy with both tags would count as an
// obstacle.
EndReason CauseOfWreck(bool isPlayer, Ref<Object> enemy) {
    const auto wasBy = [&](const char* tag) { return enemy && enemy->HasTag(tag); };
    if (!isPlayer) return wasBy(Tag::Attacker) ? EndReason::BotDestroyedByCar : EndReason::BotDead;
    if (wasBy(Tag::Obstacle)) return EndReason::PlayerDestroyedByObstacle;
    return wasBy(Tag::Attacker) ? EndReason::PlayerDestroyedByCar : EndReason::PlayerDead;
}

// The first tag that matches decides. A tag outside this list leaves the damage as it is, with a
// factor of 1, while an untagged object has one factor against the player and another against
// bots.
float DamageMultiplierOf(const Object& enemy, bool againstPlayer) {
    const LevelConfigSO& level = Level();
    if (enemy.HasTag(Tag::Track)) return level.DamageMultiplier_Track();
    if (enemy.HasTag(Tag::Bot)) return level.DamageMultiplier_Bot();
    if (enemy.HasTag(Tag::Player)) return level.DamageMultiplier_Player();
    if (enemy.HasTag(Tag::Obstacle)) return level.DamageMultiplier_Obstacle();
    if (!enemy.HasTag(Tag::Untagged)) return 1;
    return againstPlayer ? level.DamageMultiplier_Untagged_Player() : level.DamageMultiplier_Untagged_Bot();
}

}  // namespace

void Vehicle::OnContact(const engine::Contact& contact) {
    if (isDestroyed || duringCollision || !isDriving) return;
    // The record is cleared before the test because IsCollisionLegit already writes its flags into
    // it.
    collisionInfo.Clear();
    if (!IsCollisionLegit(contact)) return;

    duringCollision = true;
    // Lowers the flag on every way out of the handler. If it stayed up, the first test above would
    // drop all later contacts.
    const engine::ScopeExit handled([this] { duringCollision = false; });
    // This comes before the enableCollision test, so a hit by an attacker resets the camera even
    // during the pause after an earlier hit.
    if (collisionInfo.getHitByAttacker && VehicleCameraFollow::Instance) VehicleCameraFollow::Instance->Reset();
    if (enableCollision) AcceptHit(contact);
}

// Decides whether a contact counts and, on the way, notes in collisionInfo which side struck with
// an attacker. ManageCollision later reads those flags to choose who pays.
bool Vehicle::IsCollisionLegit(const engine::Contact& contact) {
    const Object& other = contact.other->Owner();
    collisionInfo.giveHitByAttacker = contact.own->Owner().HasTag(Tag::Attacker);
    collisionInfo.isHeadColl = collisionInfo.getHitByAttacker = other.HasTag(Tag::Attacker);
    if (!collisionInfo.isHeadColl) {
        return other.HasTag(Tag::Track) || other.HasTag(Tag::Obstacle) || other.HasTag(Tag::Untagged) ||
               other.HasTag(Tag::Bot);
    }

    if (isPlayer && collisionInfo.giveHitByAttacker) {
        // The other body's forward is reversed, so two cars nose to nose give 0 degrees and two
        // facing the same way give 180. At or above the configured limit the player's contact is
        // dropped; below it, both reductions for a head-on hit are recorded.
        const float offHeadOn = engine::Angle(Owner().Forward(), -contact.other->BodyObject().Forward());
        if (offHeadOn >= Global().AngleHeadCollision()) return false;
        collisionInfo.redDmgPercent_HeadCol = Global().ReduceDmgPercent_HeadCol();
        collisionInfo.redColForcePercent_HeadCol = Global().ReduceColForcePercent_HeadCol();
    }
    return true;
}

void Vehicle::AcceptHit(const engine::Contact& contact) {
    // The pause starts before the strength is tested, so a touch too weak to do harm also begins
    // one.
    enableCollision = false;
    collisionFrame = 0;
    collisionInfo.collPoint = contact.point;
    collisionInfo.collNormal = contact.normal;
    // Keeps only the part of the velocity that runs along the normal. With normal (1, 0, 0) and
    // relative velocity (3, 0, 4) the impact is (3, 0, 0), so the sliding part adds nothing to the
    // force.
    collisionInfo.collImpact = contact.normal * engine::Dot(contact.normal, contact.relativeVelocity);
    collisionInfo.dir = contact.relativeVelocity;

    const float impact = std::min(engine::Length(collisionInfo.collImpact), Global().MaxForceCollision());
    // The first test still refuses an empty impact when the configured minimum is 0.
    if (impact <= 0 || impact < Global().MinForceToAcceptCol()) return;
    collisionInfo.hitForce = impact * collisionInfo.redColForcePercent_HeadCol;
    // The order matters: GetDamageValue reads lastEnemy, and ManageCollision reads everything that
    // is set here.
    collisionInfo.lastEnemy = FindRealEnemy(contact);
    collisionInfo.damage = GetDamageValue(collisionInfo.hitForce);
    ManageCollision();
}

// Counts calls only while a pause lasts. With nextCollisionFrame at 5, the fifth call after a hit
// lets the car accept hits again.
void Vehicle::UpdateCollisionFrame() {
    if (!enableCollision && ++collisionFrame >= nextCollisionFrame) enableCollision = true;
}

// An attacker stands for its parent, which is returned at once. Otherwise the object that owns the
// body is asked for the bot tag, so touching a child collider of a bot still yields the bot
// itself, while anything else yields the object touched.
Ref<Object> Vehicle::FindRealEnemy(const engine::Contact& contact) {
    Object& touched = contact.other->Owner();
    if (touched.HasTag(Tag::Attacker)) return touched.Parent();
    Object& body = contact.other->BodyObject();
    collisionInfo.lastEnemyTagIsBot = body.HasTag(Tag::Bot);
    return collisionInfo.lastEnemyTagIsBot ? &body : &touched;
}

float Vehicle::GetDamageValue(float hitForce) const {
    const float multiplier = Level().DamageMultiplier() * collisionInfo.redDmgPercent_HeadCol;
    const Ref<Object> enemy = collisionInfo.lastEnemy;
    if (!enemy) return hitForce * multiplier;

    const Ref<IDamageable> prop = enemy->Get<IDamageable>();
    // An unhit prop with a damage value of its own costs the same at any force: value 5, base
    // damage 10 and multiplier 2 give 100. A prop already hit, or without such a value, falls
    // through to force and tag.
    if (prop && !prop->WasHit() && prop->GetDamageValue() != IDamageable::NoDamageValue) {
        return prop->GetDamageValue() * Level().BaseDamageForDamageableObjects() * multiplier;
    }
    // Hitting the road costs the same at any speed.
    return (enemy->HasTag(Tag::Track) ? 1 : hitForce) * multiplier * DamageMultiplierOf(*enemy, isPlayer);
}

void Vehicle::ManageCollision() {
    const CollisionInfo& hit = collisionInfo;
    // Meeting a bot's body costs the player no health: the bot may be shoved aside and parts may
    // drop. Two bots do nothing to each other here.
    if (hit.lastEnemyTagIsBot) {
        if (IsBot()) return;
        if (Global().UsePushOutSystem() && hit.hitForce >= Global().MinForceToAcceptPush()) PushOut();
        if (hit.giveHitByAttacker && cooldownDropEnded) SpawnStuff();
        return;
    }

    // The throw comes before the next test, so a car that struck with its own attacker is still
    // thrown, though it loses no health and raises no event.
    GetBody()->AddExplosionForce(hit.hitForce * BlastPerHitForce, hit.collPoint - engine::Axis::Up, BlastRadius);
    if (hit.giveHitByAttacker && !hit.isHeadColl) return;

    // Health changes first, so listeners to OnVehicleCollision may find the car already wrecked.
    TakeDamage(hit.damage);
    OnVehicleCollision.Raise(hit);
    if (soundController) soundController->OnCollision(hit.hitForce);
    if (collisionParticles) collisionParticles->Play(Owner().PointToLocal(hit.collPoint), hit.hitForce);
}

void Vehicle::PushOut() {
    // ManageCollision calls this only when lastEnemyTagIsBot is set, and FindRealEnemy then
    // returns the bot's body, so there is an enemy to read.
    const Object& enemy = *collisionInfo.lastEnemy;
    const Vec3 towardsEnemy = enemy.Position() - Owner().Position();
    const float bearing = engine::Angle(towardsEnemy, Owner().Forward());
    if (bearing <= AlongsideFrom || bearing > AlongsideTo) return;
    if (engine::Angle(Owner().Forward(), enemy.Forward()) >= Global().MaxAngleOfColToPushOut()) return;
    if (const auto body = enemy.GetInParents<engine::Body>()) {
        // The direction is not normalised, so the impulse grows with the gap between the cars: 2 m
        // apart at a push force of 100 gives 200.
        body->AddImpulseAt(towardsEnemy * Global().CollPushForce(), collisionInfo.collPoint);
    }
}

void Vehicle::SpawnStuff() {
    // Marks the record as it tests it, so handling the same record again starts no second drop.
    if (std::exchange(collisionInfo.staffSpawned, true)) return;
    Start(DropParts(collisionInfo.collPoint + engine::Axis::Up * DropHeight, collisionInfo.hitForce));
}

// Both arguments are copies because the routine runs on over several frames, while the next
// contact clears collisionInfo.
engine::Routine Vehicle::DropParts(Vec3 from, float hitForce) {
    cooldownDropEnded = false;
    const Vec3 target = spline->RoutixSource()->Path().GetPos_LastPointKD(Global().DistForwardPlayer() + DropLead);
    // The count from force is rounded down: force 12.5 with a multiplier of 0.4 gives 5 parts, and
    // a result below 1 gives none. The cooldown is waited out either way.
    const int count = Global().UseFloorForce() ? engine::FloorToInt(hitForce * Global().SpawnMult())
                                               : Global().HeadCollParts_DropCount();
    for (int dropped = 0; dropped < count; ++dropped) {
        SpawnManager::Instance->PickUpPool()->Get()->Enable(from, target);
        co_await engine::Seconds(DropInterval);
    }
    co_await engine::Seconds(Global().CooldownSpawnParts());
    cooldownDropEnded = true;
}

void Vehicle::TakeDamage(float damage) {
    if (damage < 0 || isDestroyed) return;
    // A blow pays for the health that it took, and a car cannot give more than it has.
    const float taken = std::min(damage, std::max(GetHP(), 0.0f));
    // With 30 health left and a damage of 50, SetHealth is handed -20 but the counter gets 30.
    // DestroyCar then sets the health to 0.
    SetHealth(GetHP() - damage);
    LevelManager::Instance->UpdateCounter_Hit(taken);
    OnHpChange.Raise(GetHP());
    if (GetHP() <= 0) {
        DestroyCar(CauseOfWreck(isPlayer, collisionInfo.lastEnemy));
    } else if (isPlayer) {
        ShowHealth();
    }
}

// Damage without a physics contact. It respects the pause after a hit but starts none itself. The
// record keeps the unscaled damage, while the health loses the scaled one: 10 with factors 2 and 3
// costs 60.
void Vehicle::TakeDamage(float damage, Ref<Object> enemy, const Vec3& colPoint) {
    if (enableCollision) {
        // The rest of the record still tells of the last contact.
        collisionInfo.lastEnemy = enemy;
        collisionInfo.damage = damage;
        collisionInfo.collPoint = colPoint;
        TakeDamage(damage * Level().DamageMultiplier() * Level().BaseDamageForDamageableObjects());
        OnVehicleCollision.Raise(collisionInfo);
    }
    OnHpChange.Raise(GetHP());
}

void Vehicle::DestroyCar(EndReason reason) {
    endReason = reason;
    // Set before anything is told of the wreck, so a listener that deals damage in turn is refused
    // by TakeDamage.
    isDestroyed = true;
    SetHealth(0);
    if (isPlayer) {
        ShowHealth();
    } else if (slowMotionSystem) {
        slowMotionSystem->DisableAll();
    }
    LevelManager::Instance->CheckIf_Win(reason);
    OnVehicleDestroyed.Raise(reason);
    SetAllEnabled(componentsDisabledOnDestroyVeh, false);
    SetAllEnabled(componentsEnabledOnStartEngine, false);
}

// Fills in a hit by hand and goes straight to ManageCollision, past the pause and the strength
// test. It needs a level with a player that has an attacker.
void Vehicle::DestroyEditor() {
    collisionInfo.Clear();
    collisionInfo.lastEnemy = &LevelManager::Instance->GetPlayer()->attacker->Owner();
    collisionInfo.collPoint = Owner().Position() + Owner().Forward();
    collisionInfo.hitForce = 100;
    collisionInfo.damage = 1000;
    ManageCollision();
}

}  // namespace QNVehiclePhysics
