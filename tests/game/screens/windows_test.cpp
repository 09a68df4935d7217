/*
 * Plays the real game through its windows: boots it, taps controls by name, and checks which
 * windows and hints are up, what the settings are and how fast time runs. Tests that need a
 * certain player history write it into the saved data and boot again, because the start-up path is
 * part of what they check. Waiting is done on conditions where a window or level has to arrive,
 * and for fixed spans where something must stay away or an animation must run its course.
 */
#include "data/data.h"
#include "engine/audio/audio_source.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text/text.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/render/screen_pass.h"
#include "engine/scene/scenes.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/level/level_loader.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/level_data.h"
#include "game/flow/progress/levels_helper.h"
#include "game/screens/hub/hud_manager.h"
#include "game/screens/windows/loading_window.h"
#include "game/screens/windows/slow_motion_overlays.h"
#include "game/screens/windows/tutorial_window.h"
#include "game/support/game_test.h"
#include "game/vehicles/camera/vehicle_camera_follow.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/drama/slow_motion_system.h"
#include "states/benchmarking/benchmark.h"
#include "states/benchmarking/result_saver.h"
#include "ui/windows/ui_service.h"

namespace {

using engine::Graphics;
using engine::Quality;
using Levels::LevelsHelper;
using UI::Windows::TutorialWindow;

class WindowsTest : public GameTest {
protected:
    // The flag is written through the data of a running game, which is why one boot comes before
    // it. The second boot then starts with the flag already saved.
    void BootAsReturningPlayer() {
        BootGame();
        Core::Data()->GetProperty<int>(GlobalString::Tutorial_firstRun)->SetValue(1);
        BootGame();
    }

    void Await(std::string_view key) {
        WaitFor(key, [key] { return IsShown(key); });
    }

    // A frame runs between press and release so that the game sees the key down. The half second
    // afterwards leaves time for a window to close.
    void PressBack() {
        engine::Input::PressKey(engine::Key::Escape);
        RunFrames(1);
        engine::Input::ReleaseKey(engine::Key::Escape);
        RunFor(0.5);
    }

    // Touches a bare screen point, without looking for a control there as Tap does.
    void TouchTheRoad() {
        engine::Input::PressTouch({270, 560});
        engine::Input::ReleaseTouch();
        RunFrames(3);
    }

    static bool HasHint(int hint) { return HUDManager::Instance->PanelTutorial()->IsObjectEnabled(hint); }
    // Dereferences both lookups, so the window must exist and the path must lead to a child. The
    // part itself may be switched off, as several tests ask just that.
    static engine::Object& Part(std::string_view key, std::string_view path) {
        return *Core::UI()->GetWindow(key)->Owner().Find(path);
    }
};

TEST_F(WindowsTest, NewPlayerIsLedFromTheMainScreenOntoTheRoad) {
    BootGame();
    EXPECT_EQ(Part("General", "Heading/Title").Get<engine::Text>()->GetText(),
              LevelsHelper::Instance().GetLevel()->Title());
    EXPECT_FALSE(Part("General", "Foot/Upgrades").IsActive());
    EXPECT_FALSE(CanTap("Camera"));
    EXPECT_TRUE(HasHint(TutorialWindow::FirstRunHint)) << "after the privacy notice";
    // The main screen has nothing behind it to go back to, so the key must leave it up.
    PressBack();
    EXPECT_TRUE(IsShown("General"));

    StartRun();
    Await("HudWindow");
    EXPECT_FALSE(IsShown("General"));
    EXPECT_TRUE(Level().HasStarted());
    EXPECT_FALSE(HasHint(TutorialWindow::FirstRunHint));
    EXPECT_TRUE(HasHint(TutorialWindow::SteeringHint));
    // A change of line is what the steering hint asks for, so it goes away with the first one.
    HUDManager::Instance->ChangeLine(1);
    EXPECT_FALSE(HasHint(TutorialWindow::SteeringHint));
}

TEST_F(WindowsTest, UpgradeHintShowsOnTheMainScreenUntilTheFirstPurchase) {
    BootAsReturningPlayer();
    WaitFor("the hint", [] { return HasHint(TutorialWindow::UpgradeHint); });
    // An index of -1 does not take the hint down; the touch below does.
    HUDManager::Instance->PanelTutorial()->ShowObject(-1);
    EXPECT_TRUE(HasHint(TutorialWindow::UpgradeHint));
    TouchTheRoad();
    EXPECT_FALSE(HasHint(TutorialWindow::UpgradeHint));

    // Nothing has been bought yet, so the hint would still be due. Here the run starts first, and
    // two seconds later the hint must not have appeared over it.
    BootGame();
    StartRun();
    RunFor(2);
    EXPECT_FALSE(HasHint(TutorialWindow::UpgradeHint)) << "over a run that began at once";

    Core::Data()->GetProperty<int>(GlobalString::UpgradePressed)->SetValue(1);
    BootGame();
    RunFor(2);
    EXPECT_FALSE(HasHint(TutorialWindow::UpgradeHint));
}

TEST_F(WindowsTest, SettingsAreAppliedAndRemembered) {
    BootAsReturningPlayer();
    EXPECT_EQ(Graphics::QualityLevel(), Quality::High);
    Tap("Settings");
    Tap("SoundOff");
    Tap("QualityLow");
    // The restart stands at the end of the body, so the first pass checks the running game and the
    // second what came back from disk. A kill keeps only what was already written, so the settings
    // must be saved without waiting for an orderly exit. The restart after the second pass leaves
    // a fresh main screen for the taps below.
    for (const char* moment : {"at once", "after a restart"}) {
        SCOPED_TRACE(moment);
        EXPECT_EQ(engine::AudioListener::Volume(), 0);
        EXPECT_EQ(Graphics::QualityLevel(), Quality::Low);
        EXPECT_FALSE(engine::Scenes::FindTagged("GlobalVolume")->Get<engine::PostProcessVolume>()->IsEnabled());
        BootGameAfterKill();
    }
    Tap("Settings");
    Tap("SoundOn");
    EXPECT_EQ(engine::AudioListener::Volume(), 1);
}

TEST_F(WindowsTest, WeakDeviceStartsLowUntilARunHasBeenPlayed) {
    BootGame();
    // A first start measures the device until the measurement is done, and would write its own record over this one.
    WaitFor("the first start's measurement", [] { return Benchmarking::ResultSaver::IsBenchmarkDone(); });
    Benchmarking::ResultSaver::SaveRecord("FPS", "Low");
    BootGame();
    EXPECT_EQ(Graphics::QualityLevel(), Quality::Low);
    Tap("Settings");
    Tap("QualityHigh");
    // A measurement that finishes after the player has chosen must not override the choice.
    Benchmarking::Benchmark::FinishedBenchmark.Raise();
    EXPECT_EQ(Graphics::QualityLevel(), Quality::High);
    Core::Data()->GetProperty<int>(GlobalString::Tutorial_firstRun)->SetValue(1);
    BootGame();
    EXPECT_EQ(Graphics::QualityLevel(), Quality::High);
}

TEST_F(WindowsTest, TheQualityThatThePlayerPickedLastsBeforeTheFirstRunAsAfterIt) {
    BootGame();
    EXPECT_EQ(Graphics::QualityLevel(), Quality::High);
    Tap("Settings");
    Tap("QualityLow");
    // The same order as in the test above with the choice turned round: Low is picked, and the
    // finished measurement must not raise it to High again.
    Benchmarking::Benchmark::FinishedBenchmark.Raise();
    BootGame();
    EXPECT_EQ(Graphics::QualityLevel(), Quality::Low);
    Core::Data()->GetProperty<int>(GlobalString::Tutorial_firstRun)->SetValue(1);
    BootGame();
    EXPECT_EQ(Graphics::QualityLevel(), Quality::Low);
}

TEST_F(WindowsTest, GameStandsStillUnderOnePausingPopupAtATime) {
    BootLevel();
    StartRun();
    HUDManager::Instance->OnToggleChangeTimescale(true);
    // Read before any camera choice, as the measure for the comparison at the end.
    const float usualHeight = VehicleCameraFollow::Instance->UpCamera();
    GameManager::Instance->SetTimeScalePercent(0.3f, 1);
    Tap("Settings");
    Await("Settings");
    // Game time must stay at exactly this value through the three seconds of running below, hence
    // the comparison without a tolerance.
    const double stoppedAt = engine::Time::Now();
    RunFor(2);
    // The second would lie over the first.
    HUDManager::Instance->OpenWindow(PanelsType::CameraWindow);
    RunFor(1);
    EXPECT_FALSE(IsShown("Camera"));
    EXPECT_EQ(engine::Time::Now(), stoppedAt);
    PressBack();
    // The expected scale is 0.3 * 1.5 = 0.45. Closing the popup has to bring back the slowed time
    // that it interrupted, not the normal speed.
    EXPECT_NEAR(engine::Time::Scale(), 0.3f * 1.5f, 1e-4) << "still in slow motion";

    HUDManager::Instance->OpenWindow(PanelsType::CameraWindow);
    Tap("High");
    // The level is built anew here, so the camera is higher afterwards only if the choice outlived
    // the restart.
    HUDManager::Instance->RestartLevel();
    AwaitLevel();
    EXPECT_GT(VehicleCameraFollow::Instance->UpCamera(), usualHeight);
}

TEST_F(WindowsTest, LoadingWindowRunsItsDotsAndFadesWhileTimeStands) {
    BootGame();
    engine::Time::SetScale(0);
    const auto window = Core::UI()->GetWindow<UI::LoadingWindow>();
    window->ShowBlackScreen();
    window->Show();
    EXPECT_TRUE(Part("Loading", "Black").IsActive());
    // The black screen belongs to one showing only: after hiding and showing again it must be
    // gone.
    window->HideWithoutTransition();
    window->ShowWithoutTransition();
    EXPECT_FALSE(Part("Loading", "Black").IsActive());
    EXPECT_FALSE(CanTap("Settings"));
    // Starting 0.1 s in and stepping by 0.2 s reads the label at 0.1, 0.3, 0.5, 0.7 and 0.9 s. The
    // fifth reading equals the first, which shows that the four texts repeat.
    RunFor(0.1);
    for (const char* text : {"Loading .", "Loading ..", "Loading ...", "Loading ", "Loading ."}) {
        EXPECT_EQ(Part("Loading", "Picture/Label").Get<engine::Text>()->GetText(), text);
        RunFor(0.2);
    }

    // Time still stands at scale 0, so the fade can finish within 1.1 s only by running on real
    // time.
    const engine::Task<> fade = window->FadeOutTask();
    RunFor(1.1);
    EXPECT_TRUE(fade.IsDone());
    EXPECT_EQ(window->CanvasGroup()->Alpha(), 0);
}

TEST_F(WindowsTest, TouchEndsSlowMotionUnderEitherOverlay) {
    BootLevel();
    StartRun();
    RunFor(1);
    SlowMotionSystem& slowMotion = *Player().GetSlowMotionSystem();
    // Starts a fresh slow motion, touches the screen and tells whether it is still on. The wait
    // comes first because a new one cannot start during the cool-down of the last.
    const auto survivesTouch = [&] {
        WaitFor("the end of the cool-down", [&] { return slowMotion.CheckIf_CanStart(); });
        slowMotion.StartSlowMotion();
        TouchTheRoad();
        return slowMotion.IsInSlowMotion();
    };
    Core::UI()->GetWindow<UI::Windows::SlowMotionWindow>()->ShowPanel(true, true);
    EXPECT_FALSE(survivesTouch());
    // The panel may be inactive until it is shown, so the search has to include inactive objects.
    engine::Scenes::FindFirst<PanelSlowMotion>(engine::Inactive::Include)->ShowPanel(true);
    EXPECT_FALSE(survivesTouch());
    // No overlay was shown again before this third call, so the touch finds no listener. It also
    // proves that the touch alone does not end slow motion.
    EXPECT_TRUE(survivesTouch()) << "each overlay listens only once";
}

TEST_F(WindowsTest, ScoreStartScreenLightsANewStarOnceItHasShown) {
    BootLevel({}, R"("rules": {"levelType": "GetScore"})");
    // Completing the level before the start screen opens is what gives that screen a new star to
    // light.
    LevelsHelper::Instance().LevelCompleted();
    const auto star = Part("StartGetScore", "Popup/Content/Stars/First").Get<engine::Image>();
    HUDManager::Instance->OpenWindow(PanelsType::Start);
    // IsShowing is true while the screen is still coming in, whereas Await returns only once it
    // has settled. The star has to be checked at both moments, since it lights up in between.
    WaitFor("the screen to come", [] { return Core::UI()->GetWindow("StartGetScore")->IsShowing(); });
    EXPECT_NE(star->GetColor(), engine::Colors::White);
    Await("StartGetScore");
    EXPECT_EQ(star->GetColor(), engine::Colors::White);
    EXPECT_FALSE(Part("StartGetScore", "Popup/Content/Stars/Third").IsActive());

    Tap("Start");
    RunFor(1);
    EXPECT_TRUE(Level().HasStarted());
    EXPECT_FALSE(IsShown("General"));
}

TEST_F(WindowsTest, PlayAgainIsOfferedAfterTheLastLevelWasPaid) {
    BootAsReturningPlayer();
    // Levels are counted from zero, so the last one is the count minus 1.
    LevelLoader::Instance->LoadLevel(LevelsHelper::Instance().GetMaxLvlCount() - 1);
    AwaitLevel();
    // One completion may not be enough to finish the level, so the call is repeated until the data
    // says it is completed.
    const auto data = LevelsHelper::Instance().GetLevelData();
    while (!data->IsCompleted()) data->OnLevelComplete();
    RunFor(1);
    EXPECT_FALSE(IsShown("PlayAgain"));

    // Completion alone did not bring the window up; with the reward marked as taken, the reload
    // must.
    data->MarkRewardTaken();
    LevelLoader::Instance->ReloadLevel();
    RunFor(0.1);
    Core::UI()->HideWindow("General");
    Await("PlayAgain");
    RunFor(0.1);
    EXPECT_EQ(engine::Time::Scale(), 0);
    Tap("PlayAgain");
    RunFor(1);
    EXPECT_EQ(engine::Time::Scale(), GameManager::Instance->TimeScaleInit());
}

}  // namespace
