/*
 * Carries one set of tuning values from an asset to the code that plays the game. Describe ties
 * each field to a name for the reflection, and the const getters then hand the values out one at a
 * time, so a reader cannot change the tuning by way of them. The two icon thresholds are the
 * exception to the plain getters: they depend on the level and are looked up in lists. The initial
 * values beside the fields are what an object holds before anything is read into it.
 */
#pragma once

#include "engine/content/assets.h"
#include "engine/reflection/type.h"

/// The tuning that holds in every level. Times are seconds and angles degrees.
class GlobalConfigSO : public engine::Asset {
public:
    // Registers the fields by name. A field added to this class stays unknown to the reflection
    // until it is registered there as well.
    static void Describe(engine::Type<GlobalConfigSO>& type);

    /// The share of its condition below which a part of that level shows the icon. Levels past the end of a list get
    /// its last entry.
    float YellowIconThreshold(int level) const;
    // Uses a list of its own, so the red and yellow lists may differ in length, and each one runs
    // out at its own last entry.
    float RedIconThreshold(int level) const;

    // Like the other plain getters, this returns a copy. A caller that stores the result keeps the
    // old value if the asset changes later.
    bool ResetLevelsOnComplete() const { return resetLevelsOnComplete; }
    bool StartEnginOnTap() const { return startEnginOnTap; }

    float MinForceToAcceptCol() const { return minForceToAcceptCol; }
    float MaxForceCollision() const { return maxForceCollision; }

    float SlowMotionPercent_dialog() const { return slowMotionPercent_dialog; }
    float SlowMotionPercent_collision() const { return slowMotionPercent_collision; }
    float SlowMotionMinTime_collision() const { return slowMotionMinTime_collision; }
    float SlowMotionMaxTime_collision() const { return slowMotionMaxTime_collision; }
    float SlowMotionCooldown_collision() const { return slowMotionCooldown_collision; }

    float AngleHeadCollision() const { return angleHeadCollision; }
    float ReduceDmgPercent_HeadCol() const { return reduceDmgPercent_HeadCol; }
    float ReduceColForcePercent_HeadCol() const { return reduceColForcePercent_HeadCol; }

    float CooldownSpawnParts() const { return cooldownSpawnParts; }
    int HeadCollParts_DropCount() const { return headCollParts_DropCount; }
    float HeadCollParts_Value() const { return headCollParts_Value; }
    float HeadCollMoney_Value() const { return headCollMoney_Value; }
    float SceneryMoney_Value() const { return sceneryMoney_Value; }
    float SceneryParts_Value() const { return sceneryParts_Value; }
    float SceneryFuel_Value() const { return sceneryFuel_Value; }

    bool UsePushOutSystem() const { return usePushOutSystem; }
    float MinForceToAcceptPush() const { return minForceToAcceptPush; }
    float MaxAngleOfColToPushOut() const { return maxAngleOfColToPushOut; }
    float CollPushForce() const { return collPushForce; }

    float TimeToShowEndPanel() const { return timeToShowEndPanel; }
    bool UseFloorForce() const { return useFloorForce; }
    float SpawnMult() const { return spawnMult; }
    int DistForwardPlayer() const { return distForwardPlayer; }

    bool AdvertWindowEnable() const { return advertWindowEnable; }
    int ShowEveryInterstitial() const { return showEveryInterstitial; }
    int MaxGarageTutShows() const { return maxGarageTutShows; }
    float TimeToReCheckVideo() const { return timeToReCheckVideo; }

    float DmgToCoin() const { return dmgToCoin; }
    float DestroyableToCoin() const { return destroyableToCoin; }
    float FuelToCoin() const { return fuelToCoin; }
    float ForNewRecord() const { return forNewRecord; }
    float SwitchTrackCost() const { return switchTrackCost; }

    bool CameraBackwardSystem() const { return cameraBackwardSystem; }
    float PercentShiftCameraPerLine01() const { return percentShiftCameraPerLine01; }
    int EnableCamerasAfterRaces() const { return enableCamerasAfterRaces; }

private:
    // The flags and numbers of this class all have an initial value, because a bool, int or float
    // member without one would be indeterminate until it is written. The two lists need none, as a
    // vector starts empty.
    bool videoRewardAlwaysRdy = true;
    bool interstitialsAlwaysRdy = false;
    bool resetLevelsOnComplete = false;
    bool startEnginOnTap = false;

    float minForceToAcceptCol = 0;
    float maxForceCollision = 500;

    float slowMotionPercent_dialog = 0.2f;
    float slowMotionPercent_collision = 0.2f;
    // Nothing in this class compares this with the maximum below, so the asset has to keep the
    // pair in order. The defaults are 2 and 4.
    float slowMotionMinTime_collision = 2;
    float slowMotionMaxTime_collision = 4;
    float slowMotionCooldown_collision = 2;

    float angleHeadCollision = 40;
    float reduceDmgPercent_HeadCol = 0.5f;
    float reduceColForcePercent_HeadCol = 0.5f;

    float cooldownSpawnParts = 2;
    int headCollParts_DropCount = 0;
    float headCollParts_Value = 0;
    float headCollMoney_DropCount = 0;
    float headCollMoney_Value = 0;
    float sceneryMoney_Value = 0;
    float sceneryParts_Value = 0;
    float sceneryFuel_Value = 10;

    bool usePushOutSystem = false;
    float minForceToAcceptPush = 0;
    float maxAngleOfColToPushOut = 20;
    float collPushForce = 2000;

    float timeToShowEndPanel = 2;
    bool useFloorForce = false;
    float spawnMult = 0.5f;
    int distForwardPlayer = 10;

    /// Indexed by the level itself, so the first entry serves none.
    std::vector<float> showYellowIconBelow_lvl;
    // While this is empty, the threshold is 0, and no share from 0 upwards lies below that. The
    // same holds for the yellow list.
    std::vector<float> showRedIconBelow_lvl;

    bool advertWindowEnable = true;
    int showEveryInterstitial = 1;
    float advertWindowDurationBeforeInterstitial = 2;
    float advertWindowDurationAfterInterstitial = 1;
    int maxMetaTutShows = 3;
    int maxChapterTutShows = 3;
    int maxGarageTutShows = 3;
    float timeToReCheckVideo = 3;

    // Of the four values from here to forNewRecord, only destroyableToCoin starts above zero; the
    // others stay at 0 until the asset sets them.
    float dmgToCoin = 0;
    float destroyableToCoin = 1;
    float fuelToCoin = 0;
    float forNewRecord = 0;
    /// The fuel that a change of lane takes.
    float switchTrackCost = 0;

    bool cameraBackwardSystem = false;
    float percentShiftCameraPerLine01 = 0.5f;
    int enableCamerasAfterRaces = 2;
};
