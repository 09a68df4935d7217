#pragma once

#include <map>

#include "core/pools/template_object_pool.h"
#include "game/flow/pickups/pick_up.h"

enum class ColorType;

/// The game scene's pools: of dropped pickups, and of any other template by name.
class SpawnManager : public engine::Component {
public:
    static void Describe(engine::Type<SpawnManager>& type);

    /// The zero vector leaves the object where it was. The pool's name defaults to that of the template's copies.
    engine::Ref<engine::Object> GetFromPool(engine::Ref<engine::Object> original, bool autoEnable,
                                            const engine::Vec3& position = {}, std::string poolName = {});
    /// Into the pool of the object's own name. Without such a pool it is only deactivated.
    void ReturnToPool(engine::Ref<engine::Object> object);
    /// Throws when there is no such pool.
    void ReturnToPool(engine::Ref<engine::Object> object, const std::string& poolName);
    void SpawnDamageNumber(ColorType color, const engine::Vec3& point, float value);

    static inline engine::Ref<SpawnManager> Instance;

    /// From the first frame on.
    Halvenir::TemplateObjectPool<PickUp>* PickUpPool() const { return pickUpPool.get(); }

private:
    void OnCreate() override { Instance = this; }
    void OnFirstFrame() override;

    std::unique_ptr<Halvenir::TemplateObjectPool<PickUp>> pickUpPool;
    std::map<std::string, Halvenir::TemplateObjectPool<>> pools;
};
