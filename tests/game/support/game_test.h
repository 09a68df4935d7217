#pragma once

#include "data/support/data_test.h"
#include "engine/scene/object.h"

namespace Managers {
class LevelManager;
}

namespace QNVehiclePhysics {
class Vehicle;
}

/// The fixture of tests that play the real game with the packaged content. A step that does not come about throws.
class GameTest : public DataTest {
protected:
    GameTest();

    /// Starts the program, on what an earlier start has saved, and waits at the main screen with the car on the road.
    void BootGame();
    /// The same with only what is on disk at this moment.
    void BootGameAfterKill();
    /// Boots into a level of the test's own: a straight road with these things on it, which are entries of a list of
    /// children. `with` holds further parameters of levels/base. The spawn is at 30 m and the finish at 400 m.
    void BootLevel(std::string_view things = {}, std::string_view with = {});

    /// Waits until the level loader has finished, and the main screen is up.
    void AwaitLevel();
    /// Presses "Play".
    void StartRun() { Tap("Play"); }
    /// Waits until a finger can reach the control of that name, and taps it.
    void Tap(std::string_view control);
    /// Runs frames until the condition holds, for at most so many real seconds.
    void WaitFor(std::string_view what, const std::function<bool()>& condition, double seconds = 60);

    static bool CanTap(std::string_view control) { return static_cast<bool>(FindTappable(control)); }
    /// Whether the window of that key is on screen, with its transition over.
    static bool IsShown(std::string_view windowKey);
    static Managers::LevelManager& Level();
    static QNVehiclePhysics::Vehicle& Player();

private:
    static engine::Ref<engine::Object> FindTappable(std::string_view control);
    void EnterGame();
};
