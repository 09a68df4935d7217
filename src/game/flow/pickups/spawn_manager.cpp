/*
 * Lends out copies of templates and takes them back for reuse. Dropped pickups have a pool of
 * their own, built in the first frame; other templates share a map of pools by name, each created
 * at its first request. A returned object finds its pool by its own name unless the caller gives
 * one.
 */
#include "game/flow/pickups/spawn_manager.h"

#include "engine/canvas/text/world_text.h"
#include "engine/scene/scenes.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/references_so.h"

using engine::Object;
using engine::Ref;

void SpawnManager::Describe(engine::Type<SpawnManager>& type) {
    // Before the game manager, whose first frame warms the pools.
    type.Attribute(engine::HookOrder{-110});
}

void SpawnManager::OnFirstFrame() {
    // The active scene is the environment's, which ends with a level.
    const auto keepInGameScene = [this](PickUp& pickUp) { engine::Scenes::Move(pickUp.Owner(), *Owner().GetScene()); };
    pickUpPool = std::make_unique<Halvenir::TemplateObjectPool<PickUp>>(
        GameManager::Instance->References()->PickupMoney()->Get<PickUp>(), nullptr, true,
        Halvenir::PoolCallbacks<PickUp>{.objectCreated = keepInGameScene});
}

Ref<Object> SpawnManager::GetFromPool(Ref<Object> original, bool autoEnable, const engine::Vec3& position,
                                      std::string poolName) {
    // Kept from one call to the next, since pick-ups ask for their particles all through play.
    static std::string cloneName;
    // A template named Spark gets the key Spark(Clone), which ReturnToPool must find again, so an
    // object renamed in between only gets deactivated.
    const std::string& name = poolName.empty() ? cloneName.assign(original->Name()).append("(Clone)") : poolName;
    // An existing pool ignores the template passed in: two templates of one name share the first
    // one's copies.
    const Ref<Object> object = pools.try_emplace(name, original, &Owner(), true).first->second.Get();
    // Moved before it is activated, so it doesn't appear at its last place.
    if (position != engine::Vec3(0)) object->SetPosition(position);
    if (autoEnable) object->SetActive(true);
    return object;
}

void SpawnManager::ReturnToPool(Ref<Object> object) {
    if (!object) return;
    object->SetActive(false);
    if (const auto pool = pools.find(object->Name()); pool != pools.end()) pool->second.Release(object);
}

void SpawnManager::ReturnToPool(Ref<Object> object, const std::string& poolName) {
    object->SetActive(false);
    pools.at(poolName).Release(object);
}

void SpawnManager::SpawnDamageNumber(ColorType color, const engine::Vec3& point, float value) {
    const ReferencesSO& references = *GameManager::Instance->References();
    references.DamageNum()->Spawn(point, value, references.GetVehicleColor(color));
}
