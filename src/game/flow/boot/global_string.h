/*
 * Keeps shared texts in one place as inline constants, so that source files can include them
 * without a separate definition elsewhere. Most matter by their exact characters, because they are
 * compared with tags, saved keys or event names held outside the code, and a changed value no
 * longer matches what was stored or set up under the old one. Two lookups accompany them: one
 * turns a kind of car part into its text, the other a colour type into the colour of an icon. Both
 * throw for a value they do not know.
 */
#pragma once

#include <string>

#include "engine/math/color.h"
#include "game/flow/enums.h"

/// The names and keys that several parts of the game must spell alike.
namespace GlobalString {

// Tags and layers.
inline constexpr const char* Player = "Player";
inline constexpr const char* Bot = "Bot";
// The tag or layer of the same spelling lives outside this code, so a change here has to be made
// there too.
inline constexpr const char* Track = "Track";
inline constexpr const char* Obstacle = "Obstacle";
inline constexpr const char* Untagged = "Untagged";
inline constexpr const char* Vehilce = "Vehilce";
inline constexpr const char* OnlyCollide = "OnlyCollide";
inline constexpr const char* Bonus = "Bonus";
inline constexpr const char* Attacker = "Attacker";
inline constexpr const char* MetaCamera = "MetaCamera";
inline constexpr const char* PlayerSpawn = "PlayerSpawn";
inline constexpr const char* Special = "Special";

// Keys of saved values.
inline constexpr const char* QualitySettingsIdentifier = "DefaultQualitySettings";
/// Whether the quality was set by the player rather than chosen from the benchmark.
inline constexpr const char* QualityPickedIdentifier = "QualityPicked";
inline constexpr const char* SoundStateIdentifier = "DefaultSoundOnOffState";
// The space belongs to the key. A value saved under this text is not found under any other
// spelling, so changing it loses what players have stored.
inline constexpr const char* user_lastPlayedLevelIndex = "user lastPlayedLevelIndex";
/// The furthest level of the main list that has loaded, which a replay of an earlier one leaves as it is.
inline constexpr const char* user_furthestLevelIndex = "user furthestLevelIndex";
/// The gold that an end screen offers and has not yet paid.
inline constexpr const char* user_unclaimedReward = "user unclaimedReward";
// A key like its neighbours, in spite of the verb in its name; it calls nothing.
inline constexpr const char* getLoopCount = "getLoopCount";
inline constexpr const char* Tutorial_firstRun = "Tutorial_firstRun";
inline constexpr const char* Tutorial_upgradedCompleted = "Tutorial_upgradedCompleted";
inline constexpr const char* UpgradePressed = "UpgradePressed";
inline constexpr const char* countStartLvl0 = "countStartLvl0";
inline constexpr const char* countEndLvl0 = "countEndLvl0";

// Sounds.
inline constexpr const char* AutoCrashBig = "AutoCrash Big";
inline constexpr const char* AutoCrashMedium = "AutoCrash Medium";
inline constexpr const char* AutoCrashSmall = "AutoCrash Small";
// The value is not the constant's name, so a search for MuscleEngine among the sounds finds
// nothing.
inline constexpr const char* MuscleEngine = "Engine";
inline constexpr const char* MusicBackground = "Music Background";

// Analytics events and their parameters.
inline constexpr const char* RED_TRIGGER = "RED_TRIGGER";
inline constexpr const char* KILLED_BY_OBSTACLE = "KILLED_BY_OBSTACLE";
inline constexpr const char* KILLED_BY_CAR = "KILLED_BY_CAR";
inline constexpr const char* FINISH_LAP = "FINISH_LAP";
inline constexpr const char* WIN = "WIN";
inline constexpr const char* SKIP_DIALOG = "SKIP_DIALOG";
inline constexpr const char* NO_FUEL = "NO_FUEL";
inline constexpr const char* intro = "intro";
inline constexpr const char* outro = "outro";
inline constexpr const char* upgrade_name = "upgrade_name";
inline constexpr const char* upgrade_currency = "upgrade_currency";
inline constexpr const char* upgrade_cost = "upgrade_cost";
inline constexpr const char* upgrade = "upgrade";
// Shares its name with the C library's function. The namespace keeps them apart, but a using
// directive for GlobalString would make a plain call of free ambiguous wherever both are visible.
inline constexpr const char* free = "free";
inline constexpr const char* cash = "cash";
inline constexpr const char* level_id = "level_id";
inline constexpr const char* attempt = "attempt";
inline constexpr const char* result = "result";
inline constexpr const char* level_ = "level_";
// The underscores let the fragments be joined without a separator: level_, GetNumber(3) and _start
// give level_3_start.
inline constexpr const char* _start = "_start";
inline constexpr const char* _pitStop = "_pitStop";
inline constexpr const char* _end = "_end";
inline constexpr const char* _fail = "_fail";
inline constexpr const char* level_start = "level_start";
inline constexpr const char* level_end = "level_end";

// Ad placements and remote values.
inline constexpr const char* LEVEL_ORDER_SET = "LEVEL_ORDER_SET";
inline constexpr const char* LEVEL_ORDER = "LEVEL_ORDER";
inline constexpr const char* ORDER = "ORDER";
inline constexpr const char* NONE = "NONE";
inline constexpr const char* GARAGE_REPAIR = "GARAGE_REPAIR";
inline constexpr const char* CHAPTER_SPECIAL_UNLOCK = "CHAPTER_SPECIAL_UNLOCK";
// The value lacks the suffix that the constant's name has.
inline constexpr const char* RV_DOUBLE_REWARDS_Placement = "RV_DOUBLE_REWARDS";
inline constexpr const char* RV_UNLOCK_CAR = "RV_UNLOCK_CAR";
inline constexpr const char* INT_UNLOCK_CAR = "INT_UNLOCK_CAR";
inline constexpr const char* SHOW_RATE_US = "SHOW_RATE_US";
inline constexpr const char* RATE_US_SUCCESS = "RATE_US_SUCCESS";
inline constexpr const char* RATE_US_SHOW_AFTER_X_GAMES = "RATE_US_SHOW_AFTER_X_GAMES";
inline constexpr const char* ENABLE_CAMERAS_AFTER_X_GAMES = "ENABLE_CAMERAS_AFTER_X_GAMES";
// The value has an underscore that the constant's name has not.
inline constexpr const char* TIMESCALE = "TIME_SCALE";
inline constexpr const char* ENABLE_REDBLOCKS = "ENABLE_REDBLOCKS";

// Animations.
inline constexpr const char* arrows = "arrows";
inline constexpr const char* arrowsBig = "arrowsBig";
inline constexpr const char* Enable = "Enable";
// Holds the same text as Enable, so whatever is looked up by one is also found by the other.
inline constexpr const char* Enabling = "Enable";
inline constexpr const char* Disable = "Disable";
inline constexpr const char* RightToCenter = "RightToCenter";
inline constexpr const char* LeftToCenter = "LeftToCenter";
inline constexpr const char* CenterToRight = "CenterToRight";
inline constexpr const char* CenterToLeft = "CenterToLeft";

// Texts.
inline constexpr const char* LEVEL = "LEVEL ";
inline constexpr const char* EmptyString = "";
inline constexpr const char* Underscore = "_";
// The six names from here to Fender are what GetNameOfPart returns. A new kind of part needs both
// a text here and a case there.
inline constexpr const char* Body = "Body";
inline constexpr const char* Door = "Door";
inline constexpr const char* Bumper = "Bumper";
inline constexpr const char* Hood = "Hood";
inline constexpr const char* Tailgate = "Tailgate";
inline constexpr const char* Fender = "Fender";
// Ends in a space so that a part's name can follow directly: with Hood it gives "Repair Hood".
inline constexpr const char* Repair = "Repair ";

// The result points to one of the constants above, so it stays valid for the whole run and must
// not be freed. Throws std::out_of_range for a value that is none of the six parts.
const char* GetNameOfPart(PartType partType);
// Plain decimal digits without padding or grouping: 7 gives "7", and -1200 gives "-1200".
inline std::string GetNumber(int number) {
    return std::to_string(number);
}

}  // namespace GlobalString

namespace Globals {

// The 255.0f makes this a float division, which gives about 0.863. With two integers the result
// would be 0, and the icon would come out red.
inline constexpr engine::Color yellowIcon{1, 220 / 255.0f, 0, 1};
inline constexpr engine::Color redIcon{1, 0, 0, 1};
// The fourth value is 0 where the two icon colours have 1, which makes this one clear rather than
// black.
inline constexpr engine::Color black{0, 0, 0, 0};

/// Clear for green and blue.
engine::Color GetIconColor(ColorType colorType);

}  // namespace Globals
