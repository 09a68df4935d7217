#include <gtest/gtest.h>

#include "core/core.h"
#include "game/flow/progress/attribute_vehicle_base.h"
#include "game/flow/progress/parts.h"
#include "game/screens/garage/meta_window.h"
#include "game/support/game_test.h"
#include "game/vehicles/car/vehicle.h"
#include "ui/windows/ui_service.h"

namespace {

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
    RunFrames(2);
    EXPECT_TRUE(offer->IsActive());
}

}  // namespace
