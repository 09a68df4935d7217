/*
 * Drives the garage and the pit stop through booted levels: the tests show or tap windows, let
 * frames or seconds pass, and then check what is offered, greyed or priced. Wear reaches the
 * screens through the attributes of the player's Parts and gold through the store's balance, so a
 * test changes those first and looks afterwards. The pit stop tests need rules with two loops and
 * a started run, because OnLoopEnd is what brings the stop up. The clock test boots nothing, as it
 * calls a static formatter.
 */
#include <gtest/gtest.h>

#include "core/config/config.h"
#include "core/core.h"
#include "data/data.h"
#include "engine/canvas/text/text.h"
#include "engine/canvas/view_configuration.h"
#include "engine/content/assets.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/runtime/time.h"
#include "engine/scene/instantiate.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/attribute_vehicle_base.h"
#include "game/flow/progress/parts.h"
#include "game/screens/garage/meta_window.h"
#include "game/screens/garage/pit_stop_config.h"
#include "game/screens/garage/repair_buttons.h"
#include "game/screens/hub/hud_manager.h"
#include "game/screens/widgets/upgrade_stat_button.h"
#include "game/screens/windows/tutorial_window.h"
#include "game/support/game_test.h"
#include "game/vehicles/car/input_manager.h"
#include "game/vehicles/car/vehicle.h"
#include "store/store.h"
#include "ui/windows/ui_service.h"

namespace {

// Hundredths are cut off, not rounded: 9.996 gives 09:99 and not 10:00, and 0.004 gives 00:00.
// Seconds are padded to two digits, so 8.5 becomes 08:50.
TEST(PitStopClockTest, ShowsSecondsAndHundredthsThatNeverReachAHundred) {
    using UI::Windows::MetaWindow;
    for (const auto& [seconds, text] :
         {std::pair{10.0f, "10:00"}, {8.5f, "08:50"}, {9.996f, "09:99"}, {0.004f, "00:00"}}) {
        EXPECT_EQ(MetaWindow::GetFormattedTime(seconds), text) << seconds;
    }
}

using GarageTest = GameTest;

TEST_F(GarageTest, TheVideoRepairIsOfferedForTheWearOfAnyPart) {
    BootLevel();
    Core::UI()->ShowWindow("Garage");
    WaitFor("the garage", [] { return IsShown("Garage"); });
    const auto offer = Core::UI()->GetWindow("Garage")->Owner().Find("Foot/RepairAll");
    EXPECT_FALSE(offer->IsActive());
    // A run's hits wear the engine down, while the structure is whole again when the next run begins.
    Player().Get<Parts>()->GetAttribute(AttributeTypeVehicle::Engine)->UpdateHealthState(50);
    // The garage is already open, so the offer has to follow the wear by itself within these two
    // frames.
    RunFrames(2);
    EXPECT_TRUE(offer->IsActive());
}

TEST_F(GarageTest, ThePitStopTakesTheHintToSwipeOffTheRoadThatItCovers) {
    using UI::Windows::TutorialWindow;
    // With two loops allowed, the end of the first leaves a lap still to drive, and the pit stop
    // stands between the two.
    BootLevel({}, R"("rules": {"levelType": "AtoB", "loopCountMax": 2})");
    StartRun();
    const TutorialWindow& hints = *HUDManager::Instance->PanelTutorial();
    // The hint must be up first, or the last check would pass without the pit stop having taken
    // anything away.
    ASSERT_TRUE(hints.IsObjectEnabled(TutorialWindow::SteeringHint));
    Level().OnLoopEnd({});
    WaitFor("the pit stop", [] { return IsShown("Meta"); });
    EXPECT_FALSE(hints.IsObjectEnabled(TutorialWindow::SteeringHint));
}

// The main screen is hidden while the garage shows, so the offers that a purchase there turned into videos come up with
// it, and are grey for as long as a price turned video is, from the moment it has shown.
TEST_F(GarageTest, APurchaseThatLeavesOnlyVideosOnTheMainScreenGreysThemOnceItShows) {
    BootLevel();
    // The upgrades are on the main screen from the second run on.
    Core::Data()->GetProperty<int>(GlobalString::Tutorial_firstRun)->SetValue(1);
    BootGame();
    // This must pay for an upgrade now, as the ASSERT below checks, and fall short once the garage
    // has taken its price. With more gold left over, a button would keep its price and fail the
    // loop.
    Core::Store()->SetCurrencyCount(150);
    RunFor(1.5);
    ASSERT_TRUE(CanTap("UpgradeGoldMult"));
    Tap("Garage");
    WaitFor("the garage", [] { return IsShown("Garage"); });
    Tap("Buy");
    RunFor(2);
    Tap("Close");
    WaitFor("the main screen", [] { return IsShown("General"); });
    const double shown = engine::Time::RealNow();
    // The buttons are in their video state at once, although they cannot be tapped yet, so state
    // and grey period are checked apart.
    for (const auto& button : Core::UI()->GetWindow("General")->Owner().GetAllInChildren<UpgradeStatButton>()) {
        EXPECT_EQ(button->State(), ButtonState::NormalForVideo) << button->Name();
    }
    EXPECT_FALSE(CanTap("UpgradeFuel"));
    WaitFor("the video offer", [] { return CanTap("UpgradeFuel"); });
    EXPECT_GE(engine::Time::RealNow() - shown,
              engine::ViewConfiguration::ChangedMeaningSeconds - engine::Time::Tolerance);
}

TEST_F(GarageTest, ASwipeWhileThePitStopSlidesAwayIsTheLaneOfTheNextLap) {
    BootLevel({}, R"("rules": {"levelType": "AtoB", "loopCountMax": 2})");
    StartRun();
    Level().OnLoopEnd({});
    Tap("Skip");
    // Skip has started the slide, but the stop still counts as going on. The swipe has to fall
    // into this span.
    ASSERT_TRUE(Level().IsInPitStop());
    const auto width = static_cast<float>(engine::Screen::Size().x);
    // Both coordinates are scaled by the width, so the drag is level and 0.4 of the width long on
    // a screen of any shape.
    engine::Input::PressTouch(engine::Vec2(0.3f, 0.8f) * width);
    RunFrames(1);
    engine::Input::MoveTouch(engine::Vec2(0.7f, 0.8f) * width);
    RunFrames(1);
    engine::Input::ReleaseTouch();
    WaitFor("the next lap", [] { return !Level().IsInPitStop(); });
    RunFor(1);
    EXPECT_EQ(InputManager::CurrentLane(), 1);
}

TEST_F(GarageTest, APartButtonShownOnlyForDamageLeavesItsBarAndPriceAloneForASoundPart) {
    // The card takes over the garage's own part template and changes one switch, so its label and
    // bar are the ones the game uses.
    WriteContent("ui/test_part.json",
                 R"({"template": "ui/garage/part", "components": {"PartButton": {"onlyShowIfDamaged": true}}})");
    BootLevel();
    const auto garage = Core::UI()->GetWindow("Garage");
    const auto card = engine::Instantiate(engine::Assets::LoadTemplate("ui/test_part"), {.parent = &garage->Owner()});
    auto& button = *card->Get<Levels::UI::PartButton>();
    const auto& price = *card->Find("Repair/Label")->Get<engine::Text>();
    const auto& bar = *card->Find("Bar")->Get<Levels::UI::PartSlider>();
    const auto config = Core::Config()->GetDeserializedPropertyTree<Config::PitStopConfig>("PitStop");
    Parts& parts = *Player().Get<Parts>();

    // For a sound part Initialize hides the card and writes neither price nor bar, so both still
    // read 0.
    button.Initialize(config, parts);
    EXPECT_FALSE(card->IsActive());
    EXPECT_EQ(price.GetText(), "0");
    EXPECT_EQ(bar.WorkingRange(), 0);

    parts.GetAttribute(AttributeTypeVehicle::Engine)->UpdateHealthState(50);
    // Initialize may run again on the same card. With the engine at 50 it shows the card, sets a
    // price, and gives the bar a range of 100 with 50 of it filled.
    button.Initialize(config, parts);
    EXPECT_TRUE(card->IsActive());
    EXPECT_NE(price.GetText(), "0");
    EXPECT_EQ(bar.WorkingRange(), 100);
    EXPECT_EQ(bar.Health(), 50);
}

}  // namespace
