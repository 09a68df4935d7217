/*
 * Checks what the game keeps between runs, such as stars, counts, upgrades and the level reached,
 * and what the player's parts and the level's conditions make of it. Tests set a state through the
 * game's own calls or write straight into the store, then load again or boot anew and compare.
 * BootGameAfterKill and RestartAfterKill stand for a process that ended without a proper close, so
 * what is found afterwards must already have been stored. Tests that provoke a logged error claim
 * it with ExpectError or take it from the log.
 */
#include <climits>

#include "engine/platform/key_value_store.h"
#include "engine/scene/scenes.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/boot/references_so.h"
#include "game/flow/level/level_loader.h"
#include "game/flow/progress/attribute_holder.h"
#include "game/flow/progress/level_presentation.h"
#include "game/flow/progress/levels_helper.h"
#include "game/flow/progress/parts.h"
#include "game/flow/progress/player_cars_so.h"
#include "game/flow/progress/stored_progress.h"
#include "game/support/game_test.h"
#include "game/support/tuning.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/damage/vehicle_part.h"
#include "store/store.h"

using Levels::LevelsHelper;
using Levels::UpdateMask;

namespace {

class ProgressTest : public GameTest {
protected:
    // Both helpers look the player up anew on each call, so they can be used on either side of a
    // boot that replaces the car.
    static AttributeBasic& Health() { return *Player().AttHolder()->GetAttribute(AttributeType::Health); }
    static AttributeVehicleBase& EngineGroup() {
        return *Player().Get<Parts>()->GetAttribute(AttributeTypeVehicle::Engine);
    }
};

TEST_F(ProgressTest, StarsAreRememberedUntilTheyHaveBeenShown) {
    BootLevel();
    EXPECT_EQ(LevelsHelper::Instance().GetDefaultRewardAmount(), 150);
    Tune(*LevelsHelper::Instance().GetLevel("practice"), R"({"starsToCollect": 2})");
    Levels::LevelData level("practice");
    level.OnLevelComplete();
    EXPECT_EQ(level.Mask(), UpdateMask::FinishLoop);
    // Only the first star's change is cleared here. The second win leaves its own change open, and
    // that one has to be found after the kill.
    level.ClearChanges();
    level.OnLevelComplete();
    EXPECT_EQ(level.Mask(), UpdateMask::FinishLoop | UpdateMask::Completed);
    EXPECT_TRUE(level.ShouldBeFullReward());
    level.OnLevelUnComplete();

    BootGameAfterKill();
    const LevelsHelper& levels = LevelsHelper::Instance();
    // Changes are asked for by star, counted from 0: star 0 was cleared, star 1 was not.
    EXPECT_FALSE(levels.GetLevelData("practice")->HasCompletionChange(0));
    EXPECT_TRUE(levels.GetLevelData("practice")->HasCompletionChange(1));
    // Two wins and one failure make three races.
    EXPECT_EQ(levels.GetTotalCountRaces(), 3);
    EXPECT_FALSE(levels.IsLevelUnlocked("nowhere"));
}

TEST_F(ProgressTest, AnUpgradeSurvivesAKillAndAWildLevelIsBroughtIntoTheTable) {
    // The main screen offers upgrades from the second run on.
    BootLevel();
    Core::Data()->SetPropertyValue<int>(GlobalString::Tutorial_firstRun, 1);
    BootGame();
    const int price = Health().GetUpgradeCost();
    // One coin short of the price first; 8 more make the price plus 7, so 7 are left after the
    // purchase.
    Core::Store()->SetCurrencyCount(price - 1);
    EXPECT_FALSE(Health().IsUpgradeBuyAvailable());
    Core::Store()->AddCurrency(8);
    Tap("UpgradeHealth");

    BootGameAfterKill();
    EXPECT_EQ(Core::Store()->GetCurrencyCount(), 7);
    EXPECT_EQ(Health().GetCurrLevel(), 2);
    // Levels count from 1 and the list from 0, so level 2 is entry 1.
    EXPECT_EQ(Player().GetHP(), Health().LevelsList()[1].maxValue);

    // A level above the table is loaded as its top one, with an error, and a further upgrade must
    // not lead past it.
    engine::KeyValueStore::SetInt("user car Scrapper Health currentLvl", 99);
    Health().LoadData();
    ExpectError("no save writes");
    EXPECT_EQ(Health().GetCurrLevel(), Health().GetMaxLvl());
    Health().UpgradeLevel();
    EXPECT_TRUE(Health().IsMaxLvl());
}

// The level reached, the furthest level and an upgrade's level: all lie in the store, up to 12. Only the level
// reached is ever stored as 0, after the practice was played from the map, and that stands for the first.
TEST_F(ProgressTest, AStoredLevelThatNoSaveWritesIsDamageToTellAndNeverAQuietReset) {
    using engine::KeyValueStore;
    // One way of filling a key, the level that must be read from it, and whether the reading has
    // to be reported as damage.
    struct Stored {
        const char* name;
        std::function<void(const std::string&)> write;
        int read;
        bool isDamage;
    };
    // Whole numbers outside 1 to 12 are drawn to the nearer end, so 13 gives 12 and -5 gives 1. A
    // missing value or one of another kind gives 1, even the string '5'.
    const Stored values[] = {
        {"never saved",
         [](const std::string& key) {
             // Both keys have to go: with the record of written keys left in place, the missing
             // value could count as lost, as in the next entry.
             KeyValueStore::DeleteKey(key);
             KeyValueStore::DeleteKey(StoredProgress::WrittenKeysKey);
         },
         1, false},
        {"missing, once written",
         [](const std::string& key) {
             // Write also records that the key was stored, which is how its later absence is
             // recognised as damage.
             StoredProgress::Write(key, 7);
             KeyValueStore::DeleteKey(key);
         },
         1, true},
        {"0", [](const std::string& key) { KeyValueStore::SetInt(key, 0); }, 1, true},
        {"7", [](const std::string& key) { KeyValueStore::SetInt(key, 7); }, 7, false},
        {"the top", [](const std::string& key) { KeyValueStore::SetInt(key, 12); }, 12, false},
        {"above the top", [](const std::string& key) { KeyValueStore::SetInt(key, 13); }, 12, true},
        {"-5", [](const std::string& key) { KeyValueStore::SetInt(key, -5); }, 1, true},
        {"-1", [](const std::string& key) { KeyValueStore::SetInt(key, -1); }, 1, true},
        // What the store reads of 2^63 - 1.
        {"INT_MAX", [](const std::string& key) { KeyValueStore::SetInt(key, INT_MAX); }, 12, true},
        {"'5'", [](const std::string& key) { KeyValueStore::SetString(key, "5"); }, 1, true},
        {"'abc'", [](const std::string& key) { KeyValueStore::SetString(key, "abc"); }, 1, true},
        {"5.5", [](const std::string& key) { KeyValueStore::SetFloat(key, 5.5f); }, 1, true},
        // The store reads a null as a NaN.
        {"null", [](const std::string& key) { KeyValueStore::SetFloat(key, std::nanf("")); }, 1, true},
    };
    BootLevel();
    // The table above is written for a top of 12. With other sizes its expectations would not
    // hold, so the test stops here.
    ASSERT_EQ(LevelsHelper::Instance().Config().LevelCount(), 13);
    ASSERT_EQ(Health().GetMaxLvl(), 12);
    // The level number is text and one higher than the stored level: a stored 12 is given as "13".
    const auto readLevel = [] {
        LevelLoader::Instance->LoadData();
        return std::stoi(LevelLoader::Instance->GetLevelNumber()) - 1;
    };
    const auto readFurthest = [] {
        LevelLoader::Instance->LoadData();
        return LevelLoader::Instance->GetFurthestLevelID();
    };
    const auto readUpgrade = [] {
        Health().LoadData();
        return Health().GetCurrLevel();
    };
    // A key together with the load that reads it, so that the same values can be tried on all
    // three.
    struct Number {
        std::string key;
        std::function<int()> read;
        // True where a stored 0 is a regular value. It is still read as 1, but is not damage.
        bool isZeroWritten;
    };
    for (const auto& [key, read, isZeroWritten] : {Number{GlobalString::user_lastPlayedLevelIndex, readLevel, true},
                                                   Number{GlobalString::user_furthestLevelIndex, readFurthest, false},
                                                   Number{"user car Scrapper Health currentLvl", readUpgrade, false}}) {
        for (const Stored& value : values) {
            SCOPED_TRACE(key + " holds " + value.name);
            const bool isDamage = value.isDamage && !(isZeroWritten && std::string_view(value.name) == "0");
            value.write(key);
            EXPECT_EQ(read(), value.read);
            EXPECT_EQ(StoredProgress::HasUntoldDamage(), isDamage);
            if (isDamage) {
                ExpectError(fmt::format("The stored progress '{0}'", key));
                // What is used in its place is stored too, so that the next start finds nothing to tell.
                EXPECT_EQ(KeyValueStore::KindOf(key), engine::StoredKind::Int);
                EXPECT_EQ(KeyValueStore::GetInt(key), value.read);
            }
            // Without this the damage of one value would still be reported while the next one is
            // checked.
            StoredProgress::ForgetDamage();
        }
        // Puts the key back to never saved, so that the last value tried does not affect the loads
        // for the next key.
        values[0].write(key);
    }

    // Damage not yet told outlives a kill, though the level's load has written a sound value over it.
    KeyValueStore::SetString(GlobalString::user_lastPlayedLevelIndex, "abc");
    LevelLoader::Instance->LoadData();
    // The error of this load is taken out of the log, as the check below concerns only the stored
    // mark of damage.
    log.TakeErrors();
    LevelLoader::Instance->SaveData();
    // Looked at before the main screen shows again, which tells it at once.
    RestartAfterKill();
    EXPECT_TRUE(StoredProgress::HasUntoldDamage());
}

TEST_F(ProgressTest, CountsStoredNextToTheLargestIntegerStopThere) {
    // The counts start one below this, so the first raise reaches it and the second has to leave
    // it there. A plain addition would overflow, which is undefined for a signed integer.
    constexpr int Most = std::numeric_limits<int>::max();
    const std::vector<std::string> counts = {"fresh_paint_startsCount", "fresh_paint_finishedCount",
                                             "fresh_paint_failCount", GlobalString::UpgradePressed};
    BootLevel();
    Core::Data()->SetPropertyValue<int>(GlobalString::Tutorial_firstRun, 1);
    for (const std::string& count : counts) Core::Data()->SetPropertyValue<int>(count, Most - 1);
    BootGame();

    // Each count is raised twice: once up to the largest integer, and once more.
    LevelsHelper& levels = LevelsHelper::Instance();
    // Enough money for both taps on the upgrade button.
    Core::Store()->SetCurrencyCount(Most);
    for (int time = 0; time < 2; ++time) {
        levels.IncrementStartCount();
        levels.LevelCompleted();
        levels.GetLevelData("fresh_paint")->OnLevelUnComplete();
        Tap("UpgradeHealth");
    }
    // The total has to stop too: wins and failures both stand at the largest integer, and their
    // plain sum would not fit.
    EXPECT_EQ(levels.GetTotalCountRaces(), Most);
    Core::Data()->SetPropertyValue<int>("Scrapper_Engine_", Most);
    EngineGroup().UpgradeLevel();
    EXPECT_EQ(EngineGroup().GetCurrLevel(), Most);
    engine::KeyValueStore::SetInt(GlobalString::user_lastPlayedLevelIndex, Most);
    LevelLoader::Instance->LoadData();
    ExpectError("no save writes");
    // The largest integer is read as the top level 12, which is given as "13".
    EXPECT_EQ(LevelLoader::Instance->GetLevelNumber(), "13");
    StoredProgress::ForgetDamage();
    // A stored 0 is read as the first level without counting as damage, so the boot after the kill
    // has nothing to report.
    engine::KeyValueStore::SetInt(GlobalString::user_lastPlayedLevelIndex, 0);

    BootGameAfterKill();
    for (const std::string& count : counts) EXPECT_EQ(Core::Data()->GetProperty<int>(count)->Value(), Most) << count;
}

TEST_F(ProgressTest, APartsDamageLowersItsGroupByTheThresholdsOfItsLevel) {
    BootLevel();
    GlobalConfigSO& config = *GameManager::Instance->Config();
    // Each list holds one threshold per level. The 0 in front would never lower the modifier, so
    // the results below show that the last entry is used.
    Tune(config, R"({"showYellowIconBelow_lvl": [0, 0.6], "showRedIconBelow_lvl": [0, 0.3]})");
    // Far past the end of both lists.
    Core::Data()->SetPropertyValue<int>("Scrapper_Engine_", 9);

    // Damage adds up over the rounds to 30, 55 and 555. A part with 100 health, for example, would
    // be left with 0.7, 0.45 and 0 of it: above both thresholds, below the yellow one, and below
    // the red one.
    for (const auto& [damage, modifier] : {std::pair{30.0f, 1.0f}, {25.0f, 0.75f}, {500.0f, 0.5f}}) {
        EngineGroup().VehiclePartsList().at(0)->Damage(damage);
        EXPECT_FLOAT_EQ(EngineGroup().GetCurrModValue(), modifier);
    }
    // Damage beyond what is left stops at 0 and does not go negative.
    EXPECT_EQ(EngineGroup().GetCurrValue(), 0);

    // With no thresholds at all nothing lowers the modifier, even though the group is still
    // damaged.
    Tune(config, R"({"showYellowIconBelow_lvl": [], "showRedIconBelow_lvl": []})");
    EngineGroup().RestoreHealth(10);
    EXPECT_EQ(EngineGroup().GetCurrModValue(), 1);
    EXPECT_TRUE(EngineGroup().HasDamage());
}

TEST_F(ProgressTest, AChosenCarThatIsNoLongerInTheRosterGivesTheFirst) {
    BootLevel();
    // A copy of the name, as it is compared after the boot has set up the player again.
    const std::string first = Player().Name();
    GameManager::Instance->References()->PlayerCarsList()->SetCurrentCarIndex(99);
    BootGame();
    EXPECT_EQ(Player().Name(), first);
}

TEST_F(ProgressTest, ConditionElementsShowWhileTheirGroupIsDamaged) {
    BootLevel(R"({"name": "Lamps",
        "components": {"ConditionManagerStandalone": {"conditionsOnEnable": ["Once"], "conditionsOnUpdate": ["Live", "Other"]}},
        "children": [{"name": "Once", "active": false, "components": {"ConditionElement": {"conditionOnEnable": "ifEngineDmg"}}},
                     {"name": "Live", "components": {"ConditionElement": {"conditionOnUpdate": "ifEngineDmg"}}},
                     {"name": "Other", "components": {"ConditionElement": {"conditionOnUpdate": "ifBrakesDmg"}}}]})");
    engine::Object& lamps = *engine::Scenes::FindObject("Lamps");
    // Runs a frame so that the conditions are evaluated, then joins the names of the active
    // children in their order.
    const auto lit = [&] {
        RunFrames(1);
        std::string names;
        for (const auto& lamp : lamps.Children()) names += lamp->IsActive() ? lamp->Name() : "";
        return names;
    };
    EXPECT_EQ(lit(), "");
    EngineGroup().Damage(1);
    // Once stays dark because its condition is looked at only when the parent is enabled. Other
    // depends on the brakes, which stay whole throughout.
    EXPECT_EQ(lit(), "Live");
    lamps.SetActive(false);
    lamps.SetActive(true);
    EXPECT_EQ(lit(), "OnceLive");
    EngineGroup().RestoreHealth(1);
    // The repair puts Live out on the next frame, while Once keeps the answer it got when it was
    // enabled.
    EXPECT_EQ(lit(), "Once");
}

TEST_F(ProgressTest, RequirementsFollowTheWinsOfTheirLevel) {
    using namespace Levels::Requirements;
    // Records the calls as text. SetTitle replaces the text and the others append to it, so the
    // result also shows their order; a "!" marks a requirement that is met.
    struct Widget : IRequirementPresentation {
        void Hide() override {}
        void Show() override {}
        void SetTitle(const std::string& title) override { shown = title; }
        void SetRequirement(const std::string& text, bool isMet) override { shown += " " + text + (isMet ? "!" : ""); }
        void ApplyStyle(const Levels::Data::Style&) override { shown += " styled"; }
        std::string shown;
    };
    BootLevel();
    const auto level = LevelsHelper::Instance().GetLevel("practice");
    Tune(*level, R"({"title": "Yard"})");
    Levels::Data::StyleProvider styles;
    // The style is listed under the level's type. The doubled braces are how fmt writes single
    // ones.
    Tune(styles, fmt::format(R"({{"items": [{{"id": "{}", "value": {{}}}}]}})", level->Type()));
    const auto shown = [&](const IRequirement& requirement) {
        Widget widget;
        requirement.UpdatePresentation(widget, &styles);
        return widget.shown;
    };
    LevelPassRequirement wins;
    LevelSuccessRequirement stars;
    Tune(wins, R"({"id": "practice", "count": 9})");
    Tune(stars, R"({"id": "practice"})");

    EXPECT_EQ(shown(stars), "Yard 0/1 styled");
    while (!level->Data()->IsCompleted()) level->Data()->OnLevelComplete();
    // Success counts the completed level once, whereas the pass requirement counts single wins,
    // here as many as the level has stars.
    EXPECT_EQ(shown(stars), "Yard 1/1! styled");
    EXPECT_EQ(shown(wins), fmt::format("Yard {}/9 styled", level->StarsToCollect()));
    EXPECT_FALSE(wins.IsConditionMeet());
    Tune(wins, R"({"id": "nowhere"})");
    // An unknown level gives neither title nor style. The count of 9 remains from the earlier
    // tuning, and the space in front comes from the widget.
    EXPECT_EQ(shown(wins), " 0/9");
}

TEST_F(ProgressTest, ARepairTaskWorksUntilItsLevelIsDoneAndNeedsNoCar) {
    BootLevel(R"({"name": "Workshop", "components": {"SingleTaskHolder": {"tasks": [
        {"$type": "TotalRepairPlayer", "invokeType": ["OnEnable", "OnDisable"], "id": "practice"}]}}})");
    engine::Object& workshop = *engine::Scenes::FindObject("Workshop");
    EngineGroup().Damage(30);
    // Disabling the object triggers the task through OnDisable, which repairs the damage just
    // done.
    workshop.SetActive(false);
    EXPECT_FALSE(EngineGroup().HasDamage());

    // The full reward lasts longer than the missing stars: in the first test it was still due
    // right after the second win of two. The loop therefore asks for the reward itself instead of
    // counting wins.
    Levels::LevelData& practice = *LevelsHelper::Instance().GetLevelData("practice");
    while (practice.ShouldBeFullReward()) practice.OnLevelComplete();
    EngineGroup().Damage(30);
    // OnEnable triggers the task again, but its level is done, so the damage has to remain.
    workshop.SetActive(true);
    EXPECT_TRUE(EngineGroup().HasDamage());
}

}  // namespace
