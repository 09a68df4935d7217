#pragma once

#include "engine/content/assets.h"
#include "engine/math/color.h"
#include "engine/reflection/type.h"
#include "game/flow/enums.h"

class DialogElementConfigSO;
class PlayerCarsSO;

namespace engine {
class DamageNumber;
class Sprite;
}  // namespace engine

namespace QNVehiclePhysics {
class Vehicle;
}

/// The templates, sprites and colours that many parts of the game share.
class ReferencesSO : public engine::Asset {
public:
    static void Describe(engine::Type<ReferencesSO>& type);

    engine::Color GetVehicleColor(ColorType colorType) const;
    /// The title of the current level's type. Throws for a type that has none.
    std::shared_ptr<engine::Sprite> GetCurrLevelTitle() const;

    const engine::Ref<QNVehiclePhysics::Vehicle>& PlayerCar() const { return playerCar; }
    const std::shared_ptr<PlayerCarsSO>& PlayerCarsList() const { return playerCarsList; }
    const engine::Ref<engine::DamageNumber>& DamageNum() const { return damageNum; }
    const engine::Ref<engine::Object>& CollisionParticles() const { return collisionParticles; }
    const std::shared_ptr<DialogElementConfigSO>& DialogElementConfig() const { return dialogElementConfig; }
    const engine::Ref<engine::Object>& PickupMoney() const { return pickupMoney; }
    const engine::Ref<engine::Object>& RecordMarkerTemplate3D() const { return recordMarkerTemplate3D; }

private:
    /// The default car, whose name keys the saved condition of every car's parts.
    engine::Ref<QNVehiclePhysics::Vehicle> playerCar;
    std::shared_ptr<PlayerCarsSO> playerCarsList;
    engine::Ref<engine::DamageNumber> damageNum;
    engine::Ref<engine::Object> collisionParticles;
    std::shared_ptr<DialogElementConfigSO> dialogElementConfig;
    engine::Ref<engine::Object> pickupMoney;
    engine::Ref<engine::Object> recordMarkerTemplate3D;

    engine::Color vehicleColorYellow;
    engine::Color vehicleColorRed;
    engine::Color vehicleColorGreen;
    engine::Color vehicleColorBlue;

    std::shared_ptr<engine::Sprite> titleFor_SmashAllCars;
    std::shared_ptr<engine::Sprite> titleFor_AtoB;
    std::shared_ptr<engine::Sprite> titleFor_Tutorial;
    std::shared_ptr<engine::Sprite> titleFor_GetScore;
};
