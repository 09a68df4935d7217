/*
 * Starts the real game for a test and operates it as a finger would. Every boot ends in EnterGame,
 * which loads the first scene and then waits in AwaitLevel until "Play" can be tapped. All waiting
 * runs through WaitFor, which throws on a timeout, so a test stops there and does not go on with a
 * game in the wrong state.
 */
#include "game/support/game_test.h"

#include "app/types.h"
#include "engine/canvas/pointer.h"
#include "engine/input/input.h"
#include "engine/scene/scenes.h"
#include "game/flow/level/level_loader.h"
#include "game/flow/level/level_manager.h"
#include "game/vehicles/car/vehicle.h"
#include "ui/windows/ui_service.h"

GameTest::GameTest() {
    app::RegisterTypes();
}

void GameTest::BootGame() {
    RestartProgram();
    EnterGame();
}

void GameTest::BootGameAfterKill() {
    RestartAfterKill();
    EnterGame();
}

void GameTest::BootLevel(std::string_view things, std::string_view with) {
    // The file is written before the boot so that the start finds it. Both arguments are pasted in
    // as they are: `with` must be bare fields, such as "rules": {...}, and `things` a
    // comma-separated list of objects.
    WriteContent("levels/fresh_paint.json",
                 fmt::format(R"({{"template": "levels/base", "with": {{{}}}, "children": [{}]}})", with, things));
    BootGame();
}

void GameTest::EnterGame() {
    engine::Scenes::Load("Boot");
    // AwaitLevel dereferences the loader, so it has to exist first.
    WaitFor("the game scene", [] { return static_cast<bool>(LevelLoader::Instance); });
    RunFrames(1);
    AwaitLevel();
}

void GameTest::AwaitLevel() {
    // The condition also acts: on each check it dismisses whatever popup stands in the way, in
    // whichever order they come.
    WaitFor("the main screen", [this] {
        if (CanTap("Accept")) Tap("Accept");
        if (IsShown("SelectCar") && CanTap("Close")) Tap("Close");
        // A message with one answer only tells, of a damaged save, say; one with two asks, and is left to the test.
        if (IsShown("CoreMessage") && CanTap("First") && !CanTap("Second")) Tap("First");
        return !LevelLoader::Instance->IsBusy() && CanTap("Play");
    });
}

void GameTest::Tap(std::string_view control) {
    WaitFor(control, [control] { return CanTap(control); });
    // The lookup is repeated and dereferenced, which relies on no frame running since the wait
    // above succeeded.
    engine::Input::PressTouch(*engine::PointerRouter::TapPoint(*FindTappable(control)));
    engine::Input::ReleaseTouch();
    RunFrames(2);
}

void GameTest::WaitFor(std::string_view what, const std::function<bool()>& condition, double seconds) {
    if (!RunUntil(condition, seconds)) throw std::runtime_error(fmt::format("Waited in vain for {}.", what));
}

engine::Ref<engine::Object> GameTest::FindTappable(std::string_view control) {
    for (const auto& object : engine::PointerRouter::TappableControls()) {
        // If several controls share the name, the first one listed is taken.
        if (object->Name() == control) return object;
    }
    return nullptr;
}

bool GameTest::IsShown(std::string_view windowKey) {
    const auto window = Core::UI()->GetWindow(windowKey);
    return window && window->IsVisible();
}

Managers::LevelManager& GameTest::Level() {
    return *Managers::LevelManager::Instance;
}

QNVehiclePhysics::Vehicle& GameTest::Player() {
    return *Level().GetPlayer();
}
