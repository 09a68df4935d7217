/*
 * Drives the loading, activity and message windows through the state machine and the activity
 * service, as a running program would. Tests boot a small set of states, ask for switches,
 * activities or messages, let frames pass and then check which windows are visible and which
 * callbacks were answered. Some checks stand directly after a call, with no frame between, because
 * the effect has to be there at once. The callbacks write to a shared trace that shows their order
 * and results.
 */
#include "ui/windows/predefined_windows.h"

#include "core/host/frame_hook_host.h"
#include "engine/canvas/controls/control.h"
#include "engine/support/showcase.h"
#include "states/activity/activity_service.h"
#include "states/benchmarking/benchmark.h"
#include "states/benchmarking/result_saver.h"
#include "ui/support/windows_test.h"

namespace {

using namespace Halvenir;
using namespace Halvenir::UI;
using States::LoadingWindowBehaviour;
using testing::ElementsAre;

class PredefinedWindowsTest : public WindowsTest {
protected:
    // "menu" leaves the hiding of the loading window to the default and "level" turns it off, so
    // tests can choose between the two. The first switch is still running when this returns.
    void Start() {
        BootWindows("", R"("states": {"initialState": "menu", "states": [
            {"identifier": "menu", "type": "Halvenir.States.State"},
            {"identifier": "level", "type": "Halvenir.States.State", "automaticallyHideLoadingWindow": false}],
            "subStates": [{"key": "activity", "type": "Halvenir.ActivitySubstate"},
                          {"key": "help", "type": "Halvenir.States.SubState"}]})");
    }

    // Gives a switch and its window transitions two seconds to end. A switch that still runs then
    // counts as a failure.
    void Finish() {
        RunFor(2);
        ASSERT_FALSE(Machine().IsSwitchingState());
    }

    IActivityService::ResultCallback Note(std::string call) {
        return [this, call](bool result) { trace.push_back(call + (result ? " true" : " false")); };
    }

    static Window& Loading() { return *PredefinedWindows::PredefinedWindows::LoadingWindow().As<Window>(); }
    static Window& Activity() { return *PredefinedWindows::PredefinedWindows::ActivityWindow().As<Window>(); }

    void ExpectNoActivity() {
        // Both have to hold: the window is gone, and the stack contains nothing but the state
        // itself.
        EXPECT_TRUE(Activity().IsHidden());
        EXPECT_EQ(Machine().StateStack().size(), 1U);
    }

    std::vector<std::string> trace;
};

TEST_F(PredefinedWindowsTest, LoadingWindowCoversSwitches) {
    Start();
    EXPECT_TRUE(Loading().IsVisible()) << "The first switch shows it at once.";
    Finish();
    EXPECT_TRUE(Loading().IsHidden());

    // The handler runs during the switch, so it proves that the window covers the screen before
    // the old state goes, not merely afterwards.
    Machine().ActiveStateWillChange.AddUnowned([] { EXPECT_TRUE(Loading().IsVisible()); });
    Machine().SwitchState("level");
    Finish();
    EXPECT_TRUE(Loading().IsVisible()) << "This state hides it by itself.";
    EXPECT_EQ(PredefinedWindows::PredefinedWindows::LoadingWindow()->LoadingProgress(), 1);
    TakeTestPicture("loading_window");

    // A later one of the same kind is not the one that covers switches.
    LoadWindows({WindowOf("Halvenir.UI.PredefinedWindows.LoadingWindow", "Curtain")});
    Machine().SwitchState("level", {}, LoadingWindowBehaviour::ForceShow);
    Finish();
    // The forced showing brings its own hiding: the window goes although "level" has automatic
    // hiding turned off and had left it visible after the switch before.
    EXPECT_TRUE(Loading().IsHidden());
    EXPECT_TRUE(Find("Curtain").IsHidden());
    EXPECT_EQ(Manager().FindLoadingWindow(), PredefinedWindows::PredefinedWindows::LoadingWindow());
}

/// Begins as a game does: it measures the device, and goes on to play.
class FirstState : public States::State {
public:
    static void Describe(engine::Type<FirstState>& type) { type.Base<State>(); }

private:
    void OnActivated(State*) override {
        // The benchmark runs as a routine over many frames; the name passed is the state to enter
        // when it is done.
        Core::FrameHookHost()->StartRoutine(Benchmarking::Benchmark::RunBenchmarking(std::string("play")));
    }
};

TEST_F(PredefinedWindowsTest, LoadingWindowCoversAStartThatReplacesEverySceneAndMeasuresTheDevice) {
    // The type has to be registered under this name before the boot, because the configuration
    // refers to it.
    engine::TypeModule("Tests").Add<FirstState>("Tests.FirstState");
    WriteContent("scenes/Game.json", R"({"objects": []})");
    WriteContent("scenes/Play.json", R"({"objects": []})");
    // The first two states leave the loading window up, so it can vanish only once "play" is
    // reached. An active scene index of -1 leaves the active scene alone, which is why "Game" is
    // still active at the end.
    BootWindows("", R"("states": {"initialState": "first", "states": [
        {"identifier": "first", "type": "Tests.FirstState", "automaticallyHideLoadingWindow": false},
        {"identifier": "benchmark", "type": "Benchmarking.BenchmarkingState", "scenes": ["Benchmark"],
         "activeSceneIndex": -1, "automaticallyHideLoadingWindow": false},
        {"identifier": "play", "type": "Halvenir.States.State", "scenes": ["Play"], "activeSceneIndex": -1}]})");
    // This load replaces the scenes while the start is under way, and the loading window has to
    // survive it.
    engine::Scenes::Load("Game");
    ASSERT_TRUE(RunUntil([] { return !Loading().IsVisible(); }, 3));

    EXPECT_EQ(ActiveState(), "play");
    EXPECT_TRUE(Benchmarking::ResultSaver::IsBenchmarkDone());
    EXPECT_TRUE(engine::Scenes::Find("Play"));
    EXPECT_FALSE(engine::Scenes::Find("Benchmark"));
    EXPECT_EQ(engine::Scenes::Active()->Name(), "Game");
}

TEST_F(PredefinedWindowsTest, ActivitiesNestAndSwallowTheBackKey) {
    Start();
    Core::Activity()->Enter(true, Note("enter"));
    Core::Activity()->Enter(true, Note("enter"));
    Finish();
    Core::Activity()->Exit(true, Note("exit"));
    Core::RequestBack();
    Machine().EnterSubstate("help");
    Finish();
    // Two entries need two exits. After the first exit the activity goes on, so that exit has no
    // answer yet, and neither the back key nor the new substate gets past it.
    EXPECT_THAT(trace, ElementsAre("enter true", "enter true"));
    EXPECT_TRUE(Activity().IsVisible());
    EXPECT_EQ(ActiveState(), "activity");

    Core::Activity()->Exit(false, Note("exit"));
    // The second exit ends the activity within the call. Both waiting exits are answered together,
    // and "help", entered meanwhile, becomes the active state.
    EXPECT_THAT(trace, ElementsAre("enter true", "enter true", "exit true", "exit true"));
    EXPECT_EQ(ActiveState(), "help");
    // An exit without an activity does both: it throws, and it answers its callback with false.
    EXPECT_THROW(Core::Activity()->Exit(true, Note("exit")), std::logic_error);
    EXPECT_EQ(trace.back(), "exit false");
}

TEST_F(PredefinedWindowsTest, AnActivityResumesAfterASwitchAndCanStillBeLeft) {
    Start();
    Core::Activity()->Enter();
    Finish();
    Machine().SwitchState("level", {}, LoadingWindowBehaviour::ForceShow);
    // The switch hides the activity window at once, but the activity itself is kept and comes back
    // when the new state is in place.
    EXPECT_TRUE(Activity().IsHidden());
    Finish();
    EXPECT_TRUE(Activity().IsVisible());
    EXPECT_EQ(ActiveState(), "activity");
    TakeTestPicture("activity_window");
    Core::Activity()->Exit();
    Finish();
    ExpectNoActivity();
}

TEST_F(PredefinedWindowsTest, AnActivityThatEndsAtAnyMomentAnswersEveryCallAndLeavesNothing) {
    Start();
    // Moves the exit two frames later on each pass, from the very frame of the switch up to frame
    // 108, so that it falls into the different phases of the switch and of the window's
    // transition.
    for (int frames = 0; frames < 110; frames += 2) {
        SCOPED_TRACE(frames);
        Finish();
        trace.clear();
        Machine().SwitchState("menu");
        Core::Activity()->Enter(true, Note("enter"));
        RunFrames(frames);
        Core::Activity()->Exit(true, Note("exit"));
        Finish();
        // An entry that is cut short may answer true or false, and the order of the two answers is
        // free, but each call gets exactly one and the exit succeeds.
        EXPECT_THAT(trace, testing::UnorderedElementsAre(testing::StartsWith("enter"), "exit true"));
        ExpectNoActivity();
    }
}

TEST_F(PredefinedWindowsTest, MessagesTakeTurnsAndTheBackKeyPressesTheLastButton) {
    Start();
    Finish();
    const auto dialog = PredefinedWindows::PredefinedWindows::MessageDialogWindow();
    std::vector<int> answers;
    const auto answer = [&](int button) { answers.push_back(button); };
    dialog->ShowMessage("First", "Go on?", {"Yes", "No"}, answer);
    dialog->ShowMessage("Second", "Sure?", {"Yes", "No"}, answer);
    Settle();
    // The first button found is "Yes", which answers 0 and closes the first message. The second
    // message has waited for this and is the one visible below.
    dialog.As<Window>()->Owner().GetInChildren<engine::Button>()->Click();
    Settle();
    EXPECT_TRUE(dialog->IsVisible());
    // The back key stands for the last button, so the second message is answered with 1, "No".
    Core::RequestBack();
    Settle();
    EXPECT_THAT(answers, ElementsAre(0, 1));
    EXPECT_TRUE(dialog->IsHidden());
}

}  // namespace
