/*
 * Implements the shared settings assets and the lookups that go with them. The Describe functions
 * tie names to fields and state which references must be present and which counts are limited. The
 * lookups then turn a level, a share or an enum value into a threshold, a colour, a title or a
 * text. The list lookups bring an index that is out of range back to the nearest entry, while the
 * enum lookups throw std::out_of_range for a value without an answer. Only the level's title
 * depends on running state, as it asks the level manager for the current type.
 */
#include "engine/canvas/sprite.h"
#include "engine/canvas/text/world_text.h"
#include "engine/content/content_node.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/boot/path_indicator_config.h"
#include "game/flow/boot/references_so.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/player_cars_so.h"
#include "game/vehicles/car/vehicle.h"

// The dialogs' asset is the screens' own, and they make the description of a pointer to it.
extern template const engine::TypeInfo& engine::TypeOf<std::shared_ptr<DialogElementConfigSO>>();

namespace {

// Picks the entry for a level and holds the level within the list. With the entries 0, 0.5 and
// 0.4, level 1 gives 0.5, level 7 is held at index 2 and gives 0.4, and a negative level gives the
// first entry.
float ThresholdOf(const std::vector<float>& thresholds, int level) {
    // This must come before the clamp: for an empty list the highest index would be -1, and there
    // is no entry to read.
    if (thresholds.empty()) return 0;
    // The size is cast to int before 1 is taken off, so that the clamp compares signed numbers of
    // one type and a negative level is not turned into a huge unsigned one.
    return thresholds[engine::Clamp(level, 0, static_cast<int>(thresholds.size()) - 1)];
}

}  // namespace

// The names are plain text that the compiler does not compare with the members. Renaming a member
// leaves its name in the data as it was, while changing the text means that stored data must use
// the new name. No field here has an attribute, so this description sets no limits on the numbers.
void GlobalConfigSO::Describe(engine::Type<GlobalConfigSO>& type) {
    type.Field("videoRewardAlwaysRdy", &GlobalConfigSO::videoRewardAlwaysRdy);
    type.Field("interstitialsAlwaysRdy", &GlobalConfigSO::interstitialsAlwaysRdy);
    type.Field("resetLevelsOnComplete", &GlobalConfigSO::resetLevelsOnComplete);
    type.Field("startEnginOnTap", &GlobalConfigSO::startEnginOnTap);
    type.Field("minForceToAcceptCol", &GlobalConfigSO::minForceToAcceptCol);
    type.Field("maxForceCollision", &GlobalConfigSO::maxForceCollision);
    type.Field("slowMotionPercent_dialog", &GlobalConfigSO::slowMotionPercent_dialog);
    type.Field("slowMotionPercent_collision", &GlobalConfigSO::slowMotionPercent_collision);
    type.Field("slowMotionMinTime_collision", &GlobalConfigSO::slowMotionMinTime_collision);
    type.Field("slowMotionMaxTime_collision", &GlobalConfigSO::slowMotionMaxTime_collision);
    type.Field("slowMotionCooldown_collision", &GlobalConfigSO::slowMotionCooldown_collision);
    type.Field("angleHeadCollision", &GlobalConfigSO::angleHeadCollision);
    type.Field("reduceDmgPercent_HeadCol", &GlobalConfigSO::reduceDmgPercent_HeadCol);
    type.Field("reduceColForcePercent_HeadCol", &GlobalConfigSO::reduceColForcePercent_HeadCol);
    type.Field("cooldownSpawnParts", &GlobalConfigSO::cooldownSpawnParts);
    type.Field("headCollParts_DropCount", &GlobalConfigSO::headCollParts_DropCount);
    type.Field("headCollParts_Value", &GlobalConfigSO::headCollParts_Value);
    type.Field("headCollMoney_DropCount", &GlobalConfigSO::headCollMoney_DropCount);
    type.Field("headCollMoney_Value", &GlobalConfigSO::headCollMoney_Value);
    type.Field("sceneryMoney_Value", &GlobalConfigSO::sceneryMoney_Value);
    type.Field("sceneryParts_Value", &GlobalConfigSO::sceneryParts_Value);
    type.Field("sceneryFuel_Value", &GlobalConfigSO::sceneryFuel_Value);
    type.Field("usePushOutSystem", &GlobalConfigSO::usePushOutSystem);
    type.Field("minForceToAcceptPush", &GlobalConfigSO::minForceToAcceptPush);
    type.Field("maxAngleOfColToPushOut", &GlobalConfigSO::maxAngleOfColToPushOut);
    type.Field("collPushForce", &GlobalConfigSO::collPushForce);
    type.Field("timeToShowEndPanel", &GlobalConfigSO::timeToShowEndPanel);
    type.Field("useFloorForce", &GlobalConfigSO::useFloorForce);
    type.Field("spawnMult", &GlobalConfigSO::spawnMult);
    type.Field("distForwardPlayer", &GlobalConfigSO::distForwardPlayer);
    // The two lists are registered separately, and nothing here asks them to be of equal length;
    // ThresholdOf handles each by its own size.
    type.Field("showYellowIconBelow_lvl", &GlobalConfigSO::showYellowIconBelow_lvl);
    type.Field("showRedIconBelow_lvl", &GlobalConfigSO::showRedIconBelow_lvl);
    type.Field("advertWindowEnable", &GlobalConfigSO::advertWindowEnable);
    type.Field("showEveryInterstitial", &GlobalConfigSO::showEveryInterstitial);
    type.Field("advertWindowDurationBeforeInterstitial", &GlobalConfigSO::advertWindowDurationBeforeInterstitial);
    type.Field("advertWindowDurationAfterInterstitial", &GlobalConfigSO::advertWindowDurationAfterInterstitial);
    type.Field("maxMetaTutShows", &GlobalConfigSO::maxMetaTutShows);
    type.Field("maxChapterTutShows", &GlobalConfigSO::maxChapterTutShows);
    type.Field("maxGarageTutShows", &GlobalConfigSO::maxGarageTutShows);
    type.Field("timeToReCheckVideo", &GlobalConfigSO::timeToReCheckVideo);
    type.Field("dmgToCoin", &GlobalConfigSO::dmgToCoin);
    type.Field("destroyableToCoin", &GlobalConfigSO::destroyableToCoin);
    type.Field("fuelToCoin", &GlobalConfigSO::fuelToCoin);
    type.Field("forNewRecord", &GlobalConfigSO::forNewRecord);
    type.Field("switchTrackCost", &GlobalConfigSO::switchTrackCost);
    type.Field("cameraBackwardSystem", &GlobalConfigSO::cameraBackwardSystem);
    type.Field("percentShiftCameraPerLine01", &GlobalConfigSO::percentShiftCameraPerLine01);
    type.Field("enableCamerasAfterRaces", &GlobalConfigSO::enableCamerasAfterRaces);
}

float GlobalConfigSO::YellowIconThreshold(int level) const {
    return ThresholdOf(showYellowIconBelow_lvl, level);
}

float GlobalConfigSO::RedIconThreshold(int level) const {
    return ThresholdOf(showRedIconBelow_lvl, level);
}

void ReferencesSO::Describe(engine::Type<ReferencesSO>& type) {
    // The game follows each of these without asking.
    type.Field("playerCar", &ReferencesSO::playerCar).Attribute(engine::Required{});
    type.Field("playerCarsList", &ReferencesSO::playerCarsList).Attribute(engine::Required{});
    type.Field("damageNum", &ReferencesSO::damageNum).Attribute(engine::Required{});
    type.Field("collisionParticles", &ReferencesSO::collisionParticles).Attribute(engine::Required{});
    type.Field("dialogElementConfig", &ReferencesSO::dialogElementConfig).Attribute(engine::Required{});
    type.Field("pickupMoney", &ReferencesSO::pickupMoney).Attribute(engine::Required{});
    type.Field("recordMarkerTemplate3D", &ReferencesSO::recordMarkerTemplate3D).Attribute(engine::Required{});
    // The colours are plain values and not references, so they have no missing state to guard
    // against and go without the attribute.
    type.Field("vehicleColorYellow", &ReferencesSO::vehicleColorYellow);
    type.Field("vehicleColorRed", &ReferencesSO::vehicleColorRed);
    type.Field("vehicleColorGreen", &ReferencesSO::vehicleColorGreen);
    type.Field("vehicleColorBlue", &ReferencesSO::vehicleColorBlue);
    // All four titles are required although a level shows only one, since which one is needed
    // depends on the level being played.
    type.Field("titleFor_SmashAllCars", &ReferencesSO::titleFor_SmashAllCars).Attribute(engine::Required{});
    type.Field("titleFor_AtoB", &ReferencesSO::titleFor_AtoB).Attribute(engine::Required{});
    type.Field("titleFor_Tutorial", &ReferencesSO::titleFor_Tutorial).Attribute(engine::Required{});
    type.Field("titleFor_GetScore", &ReferencesSO::titleFor_GetScore).Attribute(engine::Required{});
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when a colour is added.
engine::Color ReferencesSO::GetVehicleColor(ColorType colorType) const {
    switch (colorType) {
        case ColorType::Yellow: return vehicleColorYellow;
        case ColorType::Red: return vehicleColorRed;
        case ColorType::Green: return vehicleColorGreen;
        case ColorType::Blue: return vehicleColorBlue;
    }
    // Reached only by a value that is none of the four colours, for instance a number cast to the
    // enum.
    throw std::out_of_range("colorType");
}

// Follows LevelManager::Instance without a check, so it may be called only while a level manager
// exists. The result shares ownership of the sprite, which keeps it alive for the caller.
std::shared_ptr<engine::Sprite> ReferencesSO::GetCurrLevelTitle() const {
    switch (Managers::LevelManager::Instance->GetLevelType()) {
        case LevelType::SmashAllCars: return titleFor_SmashAllCars;
        // These two fall through to AtoB, so three types of level share one title.
        case LevelType::Run:
        case LevelType::Special:
        case LevelType::AtoB: return titleFor_AtoB;
        case LevelType::Tutorial: return titleFor_Tutorial;
        case LevelType::GetScore: return titleFor_GetScore;
        // Because of this default, a new level type compiles without a warning about the missing
        // case and shows itself only by throwing when such a level asks for its title.
        default: throw std::out_of_range("levelType");
    }
}

namespace _Scripts_::SOScripts {
namespace {

/// Each marker is an object of its own, made when a run starts; the packaged road shows ten at most.
constexpr double MostMarkers = 1000;

}  // namespace

void PathIndicatorConfig::Describe(engine::Type<PathIndicatorConfig>& type) {
    type.Field("showBands", &PathIndicatorConfig::showBands);
    type.Field("showLines", &PathIndicatorConfig::showLines);
    type.Field("useRaycast", &PathIndicatorConfig::useRaycast);
    type.Field("gradient", &PathIndicatorConfig::gradient);
    type.Field("templateIndicator", &PathIndicatorConfig::templateIndicator).Attribute(engine::Required{});
    type.Field("centerPointOffset", &PathIndicatorConfig::centerPointOffset);
    // The range has 0 as its lower end, so a road without arrows is valid, and the default of 5
    // lies well within it. The upper end keeps a mistyped number from creating a flood of objects.
    type.Field("arrowCount", &PathIndicatorConfig::arrowCount).Attribute(engine::NumberRange{0, MostMarkers});
    type.Field("distanceBetween", &PathIndicatorConfig::distanceBetween);
    type.Field("distanceToComplete", &PathIndicatorConfig::distanceToComplete);
    type.Field("distanceToReset", &PathIndicatorConfig::distanceToReset);
    type.Field("offsetY", &PathIndicatorConfig::offsetY);
    type.Field("offset", &PathIndicatorConfig::offset);
    type.Field("templateLineIndicator", &PathIndicatorConfig::templateLineIndicator).Attribute(engine::Required{});
    type.Field("pointsToSpawn", &PathIndicatorConfig::pointsToSpawn).Attribute(engine::NumberRange{0, MostMarkers});
    type.Field("distanceBetweenOnLines", &PathIndicatorConfig::distanceBetweenOnLines);
    type.Field("offsetYPointsOnLine", &PathIndicatorConfig::offsetYPointsOnLine);
    // Both sides of the road need their sign; one of the two is not enough.
    type.Field("distanceDisplayerR", &PathIndicatorConfig::distanceDisplayerR).Attribute(engine::Required{});
    type.Field("distanceDisplayerL", &PathIndicatorConfig::distanceDisplayerL).Attribute(engine::Required{});
}

// Treats the colours as evenly spaced stops and blends the two around the share. With five colours
// and a share of 0.3, last is 4 and place is 1.2, so the result lies a fifth of the way from
// colour 1 to colour 2.
engine::Color PathIndicatorConfig::GradientAt(float share) const {
    // Without this, last would be -1 and the lookup below would read outside the list.
    if (gradient.empty()) return engine::Colors::White;
    const int last = static_cast<int>(gradient.size()) - 1;
    // The clamp keeps both indexes inside the list: a share of 1.5 counts as 1, and a negative one
    // as 0.
    const float place = engine::Clamp01(share) * static_cast<float>(last);
    const int before = engine::FloorToInt(place);
    // At a share of 1, before is already the last index and the next would lie past the end. The
    // minimum makes both colours the same one, and the blend then returns it unchanged. A list
    // with a single colour works the same way for every share.
    return engine::Lerp(gradient[before], gradient[std::min(before + 1, last)], place - static_cast<float>(before));
}

}  // namespace _Scripts_::SOScripts

// The qualified name puts the body in the scope of GlobalString, so the plain Body after return is
// the text constant, while PartType::Body is the enum value that selects it.
const char* GlobalString::GetNameOfPart(PartType partType) {
    switch (partType) {
        case PartType::Body: return Body;
        case PartType::Door: return Door;
        case PartType::Bumper: return Bumper;
        case PartType::Hood: return Hood;
        case PartType::Tailgate: return Tailgate;
        case PartType::Fender: return Fender;
    }
    // Throwing here means that a caller never receives a null pointer for an unknown part.
    throw std::out_of_range("partType");
}

engine::Color Globals::GetIconColor(ColorType colorType) {
    switch (colorType) {
        case ColorType::Yellow: return yellowIcon;
        case ColorType::Red: return redIcon;
        // Green and blue share one answer here, whereas GetVehicleColor has a separate colour for
        // each.
        case ColorType::Green:
        case ColorType::Blue: return black;
    }
    // Without this, a value outside the enum would run off the end of the function, which is
    // undefined behaviour.
    throw std::out_of_range("colorType");
}
