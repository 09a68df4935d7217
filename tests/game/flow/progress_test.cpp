#include "engine/platform/key_value_store.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/boot/references_so.h"
#include "game/flow/progress/attribute_holder.h"
#include "game/flow/progress/levels_helper.h"
#include "game/flow/progress/parts.h"
#include "game/flow/progress/player_cars_so.h"
#include "game/support/game_test.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/damage/vehicle_part.h"
#include "store/store.h"

using Levels::LevelsHelper;
using Levels::UpdateMask;

namespace {

class ProgressTest : public GameTest {
protected:
    static AttributeBasic& Health() { return *Player().attHolder->GetAttribute(AttributeType::Health); }
    static AttributeVehicleBase& EngineGroup() {
        return *Player().Get<Parts>()->GetAttribute(AttributeTypeVehicle::Engine);
    }
};

TEST_F(ProgressTest, StarsAreRememberedUntilTheyHaveBeenShown) {
    BootLevel();
    EXPECT_EQ(LevelsHelper::Instance().GetDefaultRewardAmount(), 150);
    LevelsHelper::Instance().GetLevel("practice")->starsToCollect = 2;
    Levels::LevelData level("practice");
    level.OnLevelComplete();
    EXPECT_EQ(level.Mask(), UpdateMask::FinishLoop);
    level.ClearChanges();
    level.OnLevelComplete();
    EXPECT_EQ(level.Mask(), UpdateMask::FinishLoop | UpdateMask::Completed);
    EXPECT_TRUE(level.ShouldBeFullReward());
    level.OnLevelUnComplete();

    BootGameAfterKill();
    const LevelsHelper& levels = LevelsHelper::Instance();
    EXPECT_FALSE(levels.GetLevelData("practice")->HasCompletionChange(0));
    EXPECT_TRUE(levels.GetLevelData("practice")->HasCompletionChange(1));
    EXPECT_EQ(levels.GetTotalCountRaces(), 3);
    EXPECT_FALSE(levels.IsLevelUnlocked("nowhere"));
}

TEST_F(ProgressTest, AnUpgradeSurvivesAKillAndAWildLevelIsBroughtIntoTheTable) {
    // The main screen offers upgrades from the second run on.
    BootLevel();
    Core::Data()->SetPropertyValue<int>(GlobalString::Tutorial_firstRun, 1);
    BootGame();
    const int price = Health().GetUpgradeCost();
    Core::Store()->SetCurrencyCount(price - 1);
    EXPECT_FALSE(Health().IsUpgradeBuyAvailable());
    Core::Store()->AddCurrency(8);
    Tap("UpgradeHealth");

    BootGameAfterKill();
    EXPECT_EQ(Core::Store()->GetCurrencyCount(), 7);
    EXPECT_EQ(Health().GetCurrLevel(), 2);
    EXPECT_EQ(Player().GetHP(), Health().levelsList[1].maxValue);

    for (const auto& [stored, level] : {std::pair{-4, 1}, {0, 1}, {99, Health().GetMaxLvl()}}) {
        engine::KeyValueStore::SetInt("user car Scrapper Health currentLvl", stored);
        Health().LoadData();
        EXPECT_EQ(Health().GetCurrLevel(), level);
    }
    Health().UpgradeLevel();
    EXPECT_TRUE(Health().IsMaxLvl());
}

TEST_F(ProgressTest, APartsDamageLowersItsGroupByTheThresholdsOfItsLevel) {
    BootLevel();
    GlobalConfigSO& config = *GameManager::Instance->config;
    config.showYellowIconBelow_lvl = {0, 0.6f};
    config.showRedIconBelow_lvl = {0, 0.3f};
    // Far past the end of both lists.
    EngineGroup().currentLvl->SetValue(9);

    for (const auto& [damage, modifier] : {std::pair{30.0f, 1.0f}, {25.0f, 0.75f}, {500.0f, 0.5f}}) {
        EngineGroup().vehiclePartsList.at(0)->Damage(damage);
        EXPECT_FLOAT_EQ(EngineGroup().GetCurrModValue(), modifier);
    }
    EXPECT_EQ(EngineGroup().GetCurrValue(), 0);

    config.showYellowIconBelow_lvl.clear();
    config.showRedIconBelow_lvl.clear();
    EngineGroup().RestoreHealth(10);
    EXPECT_EQ(EngineGroup().GetCurrModValue(), 1);
    EXPECT_TRUE(EngineGroup().HasDamage());
}

TEST_F(ProgressTest, AChosenCarThatIsNoLongerInTheRosterGivesTheFirst) {
    BootLevel();
    const std::string first = Player().Name();
    GameManager::Instance->references->playerCarsList->SetCurrentCarIndex(99);
    BootGame();
    EXPECT_EQ(Player().Name(), first);
}

}  // namespace
