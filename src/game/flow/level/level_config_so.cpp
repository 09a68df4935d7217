/*
 * Registers the settings of a level and of its rivals under text names, and gives access to two of
 * them: the row for a rival's face and the list of tasks. The lookup insists on a match, while
 * running the tasks hands one invoke type to the whole list.
 */
#include "game/flow/level/level_config_so.h"

#include "core/log.h"
#include "engine/canvas/sprite.h"
#include "game/flow/level/single_task.h"
#include "game/vehicles/car/vehicle.h"

void EnemyRow::Describe(engine::Type<EnemyRow>& type) {
    // The text key and the member are separate arguments, so renaming a member leaves its key as
    // it was until the string is changed too.
    type.Field("vehicleTemplate", &EnemyRow::vehicleTemplate);
    type.Field("driverIcon", &EnemyRow::driverIcon);
    type.Field("vehIcon", &EnemyRow::vehIcon);
}

void LevelConfigSO::Describe(engine::Type<LevelConfigSO>& type) {
    type.Field("loopCountMax", &LevelConfigSO::loopCountMax);
    type.Field("winOnEnd", &LevelConfigSO::winOnEnd);
    type.Field("botCanWinOnEnd", &LevelConfigSO::botCanWinOnEnd);
    type.Field("levelType", &LevelConfigSO::levelType);
    type.Field("startWindowType", &LevelConfigSO::startWindowType);
    type.Field("showEnemyIcons", &LevelConfigSO::showEnemyIcons);
    type.Field("showRateUs", &LevelConfigSO::showRateUs);
    type.Field("damageMultiplier", &LevelConfigSO::damageMultiplier);
    type.Field("damageMultiplier_Player", &LevelConfigSO::damageMultiplier_Player);
    type.Field("damageMultiplier_Bot", &LevelConfigSO::damageMultiplier_Bot);
    type.Field("damageMultiplier_Track", &LevelConfigSO::damageMultiplier_Track);
    type.Field("damageMultiplier_Obstacle", &LevelConfigSO::damageMultiplier_Obstacle);
    type.Field("damageMultiplier_Untagged_Player", &LevelConfigSO::damageMultiplier_Untagged_Player);
    type.Field("damageMultiplier_Untagged_Bot", &LevelConfigSO::damageMultiplier_Untagged_Bot);
    type.Field("baseDamageForDamageableObjects", &LevelConfigSO::baseDamageForDamageableObjects);
    type.Field("fuelUpdateEveryDistance", &LevelConfigSO::fuelUpdateEveryDistance);
    type.Field("fuelLostEveryDist", &LevelConfigSO::fuelLostEveryDist);
    type.Field("timeMode", &LevelConfigSO::timeMode);
    type.Field("tickEvery", &LevelConfigSO::tickEvery);
    type.Field("fuelLostEveryTick", &LevelConfigSO::fuelLostEveryTick);
    type.Field("dmgToCoinLevel", &LevelConfigSO::dmgToCoinLevel);
    type.Field("fuelToCoinLevel", &LevelConfigSO::fuelToCoinLevel);
    type.Field("pickupToCoinLevel", &LevelConfigSO::pickupToCoinLevel);
    type.Field("destroyableToCoinLevel", &LevelConfigSO::destroyableToCoinLevel);
    type.Field("singleTasks", &LevelConfigSO::singleTasks);
    type.Field("enemiesDict", &LevelConfigSO::enemiesDict);
}

const EnemyRow& LevelConfigSO::GetEnemy(FaceType faceType) const {
    // The reference points into the dictionary's own row, so a caller must not keep it beyond the
    // life of this config or of that entry.
    if (const EnemyRow* row = enemiesDict.Find(faceType)) return *row;
    // The face is logged as its number in the enumeration, counted from 0: a missing Bot1 shows as
    // 8. The throw that follows means a caller never receives an empty row.
    Halvenir::Log::ErrorFormat("The level has no rival with the face {0}.", static_cast<int>(faceType));
    throw std::out_of_range("faceType");
}

void LevelConfigSO::RunTasks(InvokeType invokeType) const {
    // Tasks run in list order, and none is filtered out here: each receives the invoke type and is
    // called even if that type is not its own. An empty list does nothing, but an empty entry
    // would be dereferenced.
    for (const auto& task : singleTasks) task->InvokeTask(invokeType);
}
