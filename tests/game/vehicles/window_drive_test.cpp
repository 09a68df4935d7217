#include "engine/support/virtual_display.h"
#include "game/support/game_test.h"
#include "game/vehicles/car/input_manager.h"
#include "game/vehicles/car/vehicle.h"

namespace {

/// The real game in a real window, played with the mouse of another program.
class WindowDriveSlow : public GameTest {
protected:
    WindowDriveSlow() {
        VirtualDisplay::ForgetOtherDisplays();
        display.emplace();
        options.display = engine::DisplayMode::Window;
        options.title = "Scrapline";
        options.screenSize = {270, 480};
    }

    /// Runs frames after each step, so the game sees the button held while the pointer moves.
    void Drag(int fromX, int toX, int y) {
        ASSERT_TRUE(VirtualDisplay::Operate(
            options.title, fmt::format("windowfocus %1 mousemove --window %1 {} {} mousedown 1", fromX, y)));
        RunFrames(3);
        for (int step = 1; step <= 4; ++step) {
            const int x = fromX + (toX - fromX) * step / 4;
            ASSERT_TRUE(VirtualDisplay::Operate(options.title, fmt::format("mousemove --window %1 {} {}", x, y)));
            RunFrames(2);
        }
        ASSERT_TRUE(VirtualDisplay::Operate(options.title, "mouseup 1"));
    }

    std::optional<VirtualDisplay> display;
};

TEST_F(WindowDriveSlow, AMouseDragChangesLane) {
    BootGame();
    StartRun();
    WaitFor("full speed", [] { return Player().GetCurrSpeed() > 80; });
    ASSERT_EQ(InputManager::CurrentLane(), 0);

    Drag(70, 200, 300);
    EXPECT_TRUE(RunUntilOtherThreads([] { return InputManager::CurrentLane() == 1; }));
    Drag(200, 70, 300);
    EXPECT_TRUE(RunUntilOtherThreads([] { return InputManager::CurrentLane() == 0; }));
}

}  // namespace
