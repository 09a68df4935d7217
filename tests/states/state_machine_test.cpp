/*
 * Drives the state machine over small empty scenes and checks the order of its hooks, which scenes
 * stay loaded, and what it refuses. The traced states write each hook into one global list, which
 * Start clears once the initial state has been entered, so a test sees only what it causes itself.
 * Switches take several frames: Switch and Enter wait for them to finish, while tests that need a
 * machine in transition call it directly and act before FinishSwitch. Scene handles turn false
 * when their scene is unloaded, which tells a kept scene from one loaded anew.
 */
#include "engine/scene/scenes.h"
#include "states/progress.h"
#include "states/states_config.h"
#include "states/support/states_test.h"

namespace {

using namespace Halvenir::States;
using engine::Scenes;
using testing::ElementsAre;

// Global, because the machine creates the states itself and a test could not hand them a list.
std::vector<std::string> trace;

/// Writes its hooks into the trace.
template <class Base>
class Traced : public Base {
public:
    static void Describe(engine::Type<Traced>& type) { type.template Base<Base>(); }

private:
    // Gives lines such as "menu exited to level", or "menu unloaded" for hooks without a second
    // state. The explicit this is needed because Base is a template parameter.
    void Note(const char* hook, const State* other = nullptr) const {
        trace.push_back(this->Identifier() + " " + hook + (other ? " " + other->Identifier() : ""));
    }

    void OnCreated() override { Note("created"); }
    void OnDestroyed() override { Note("destroyed"); }
    // The base class does its own work first, so the line is written once loading is really
    // complete.
    void OnLoaded() override {
        Base::OnLoaded();
        Note("loaded");
    }
    void OnUnloaded() override { Note("unloaded"); }
    void OnEntered(State* other) override { Note("entered from", other); }
    void OnExited(State* other) override { Note("exited to", other); }
    void OnActivated(State* other) override { Note("activated from", other); }
    void OnDeactivated(State* other) override { Note("deactivated to", other); }
    // Only notes the request. The state stays until a test makes it leave.
    void ProcessBackRequest() override { Note("back"); }
};

// Fails twice: inside the loading routine after a frame has passed, and again in the hook that
// follows loading.
class Faulty : public State {
public:
    static void Describe(engine::Type<Faulty>& type) { type.Base<State>(); }

private:
    engine::Routine ProcessLoad() override {
        co_await engine::NextFrame();
        throw std::runtime_error("cannot load");
    }
    void OnLoaded() override { throw std::runtime_error("cannot finish"); }
};

class StateMachineTest : public StatesTest {
protected:
    StateMachineTest() {
        engine::TypeModule types("Tests");
        // The configuration in Start refers to these names, so they are registered before it
        // boots.
        types.Add<Traced<State>>("Tests.Main");
        types.Add<Traced<SubState>>("Tests.Sub");
        types.Add<Faulty>("Tests.Faulty");
    }

    // The scenes overlap on purpose: Shared belongs to menu, to level and to a substate of its
    // own. "alien" names a type that is no state, and "faulty" a scene that is not written here.
    // "help" comes in through an extension and is preloaded. An empty initialState leaves the
    // machine idle.
    void Start(const std::string& initialState = "menu") {
        for (const std::string name : {"Menu", "Shared", "Level", "Shop", "Help"}) {
            WriteContent("scenes/" + name + ".json", R"({"objects": []})");
        }
        Boot(R"({"states": {"initialState": ")" + initialState + R"(", "states": [
            {"identifier": "menu", "type": "Tests.Main", "scenes": ["Menu", "Shared"]},
            {"identifier": "level", "type": "Tests.Main", "scenes": ["Shared", "Level"], "activeSceneIndex": 1,
             "releaseScenesBeforeLoadingNewState": true, "substatesConfig": [{"key": "shop"}]},
            {"identifier": "faulty", "type": "Tests.Faulty", "scenes": ["Missing"]},
            {"identifier": "alien", "type": "Halvenir.PropertyTree"}],
          "subStates": [
            {"key": "shop", "type": "Tests.Sub", "scenes": ["Shop"]},
            {"key": "shared", "type": "Tests.Sub", "scenes": ["Shared"]}]},
          "extensions": [{"core_InstanceType": "Halvenir.States.StatesConfigNodeExtension", "subStates": [
            {"key": "help", "type": "Tests.Sub", "scenes": ["Help"], "preloadOnApplicationStart": true}]}]})");
        FinishSwitch();
        trace.clear();
    }

    void Switch(const std::string& state) {
        Machine().SwitchState(state);
        FinishSwitch();
    }

    // The callback runs when the substate leaves, not when it has been entered.
    void Enter(const std::string& substate, IStateService::StateCallback callback = {}) {
        Machine().EnterSubstate(substate, std::move(callback));
        FinishSwitch();
    }
};

TEST_F(StateMachineTest, SwitchRunsTheHooksInOrderAndSwapsOnlyTheScenesThatDiffer) {
    Start();
    // Stays true over the switch only if this very scene is kept, not unloaded and loaded again.
    const auto shared = Scenes::Find("Shared");
    EXPECT_EQ(Scenes::Active()->Name(), "Menu");
    std::vector<float> progress;
    int completions = 0;
    Machine().ProgressChangedTo.AddUnowned([&](float value) { progress.push_back(value); });
    Machine().OperationCompleted.AddUnowned([&] { ++completions; });

    Machine().SwitchState("level", [](State& state) { trace.push_back("callback " + state.Identifier()); });
    EXPECT_EQ(ActiveState(), "CoreTransition");
    // A back request during the transition is dropped: the trace below has no "back" line.
    Core::RequestBack();
    FinishSwitch();

    // The new state is created before the old one is told to go, so a type that cannot be created
    // leaves the old state untouched. The level's substate is loaded with it, before the level is
    // entered. The callback comes last.
    EXPECT_THAT(trace, ElementsAre("level created", "menu deactivated to level", "menu exited to level",
                                   "menu destroyed", "menu unloaded", "level loaded", "shop created", "shop loaded",
                                   "level entered from menu", "level activated from menu", "callback level"));
    EXPECT_TRUE(shared);
    EXPECT_FALSE(Scenes::Find("Menu"));
    EXPECT_TRUE(Scenes::Find("Shop"));
    EXPECT_EQ(Scenes::Active()->Name(), "Level");
    // Progress may stand still but never fall back, and it has to end at exactly 1.
    EXPECT_TRUE(std::ranges::is_sorted(progress));
    EXPECT_EQ(progress.back(), 1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(log.Has("magnitude") || log.Has("Progress cannot"));

    Switch("menu");
    EXPECT_FALSE(shared) << "The level releases its scenes before the next state loads.";
    EXPECT_TRUE(Scenes::Find("Shared"));
    EXPECT_FALSE(Scenes::Find("Shop"));
    // Preloaded at the start of the application, so no switch takes it away, unlike Shop, which
    // goes with the level.
    EXPECT_TRUE(Scenes::Find("Help"));
}

TEST_F(StateMachineTest, WithoutAnInitialStateItIdles) {
    Start("");
    EXPECT_EQ(ActiveState(), "CoreIdle");
    EXPECT_TRUE(Machine().IsStarted());
    // Two entries have this type; the first in the configuration, menu, is taken.
    EXPECT_EQ(Machine().EnterState<Traced<State>>()->Identifier(), "menu");
    FinishSwitch();
    Machine().ExitState<Traced<State>>();
    FinishSwitch();
    EXPECT_EQ(ActiveState(), "CoreIdle");
    EXPECT_FALSE(Scenes::Find("Menu"));
}

TEST_F(StateMachineTest, RefusedCallsChangeNothingAndNeverCallBack) {
    Start();
    // Fails the test as soon as a refused call reaches its callback.
    const auto never = [](State&) { ADD_FAILURE(); };
    Machine().SwitchState("nowhere", never);
    ExpectError("Can't find state with key in StateConfig ('nowhere')");
    Machine().SwitchState("alien", never);
    ExpectError("Can't create state instance of type: 'Halvenir.PropertyTree'");
    Machine().ExitState("level");
    ExpectError("Cannot exit inactive State 'level'");

    Machine().SwitchState("level");
    // The switch to level is still running, so another switch and a substate are both refused. The
    // first switch finishes undisturbed.
    Machine().SwitchState("menu", never);
    ExpectError("Can't switch state to 'menu'");
    Machine().EnterSubstate("shop", never);
    ExpectError("Can't enter substate");
    FinishSwitch();
    Enter("shop");
    Machine().ReloadCurrentState();
    ExpectError("the current active state is a substate");
    // CurrentState is the main state below, even while a substate is on top.
    EXPECT_EQ(Machine().CurrentState()->Identifier(), "level");
}

TEST_F(StateMachineTest, AFaultyStateDoesNotHoldTheMachineUp) {
    Start();
    // Neither the errors nor the scene keep the state from being entered, and it can be left again
    // as usual.
    Switch("faulty");
    EXPECT_EQ(ActiveState(), "faulty");
    ExpectError("cannot load");
    Switch("menu");
    EXPECT_EQ(ActiveState(), "menu");
}

TEST_F(StateMachineTest, ReloadKeepsTheInstanceButNotItsScenes) {
    Start();
    const auto state = Machine().CurrentState();
    const auto scene = Scenes::Find("Menu");
    Machine().ReloadCurrentState();
    FinishSwitch();
    // The state object is the same as before. Its scene is a new one under the same name, as the
    // dead handle shows.
    EXPECT_EQ(Machine().CurrentState(), state);
    EXPECT_FALSE(scene);
    EXPECT_EQ(Scenes::Active()->Name(), "Menu");
}

TEST_F(StateMachineTest, SubstateCallsBackWhenItLeavesButNotWhenItIsAborted) {
    Start();
    Enter("help", [](State&) { trace.push_back("left"); });
    Core::RequestBack();
    dynamic_cast<SubState&>(*Machine().Active()).Leave();
    // Leaving is complete when Leave returns, without further frames. The callback "left" runs
    // before the substate's exit hooks, and menu is activated again but not entered, as it was
    // never exited.
    EXPECT_THAT(trace, ElementsAre("menu deactivated to help", "help entered from menu", "help activated from menu",
                                   "help back", "left", "help exited to menu", "help deactivated to menu",
                                   "menu activated from help"));

    Enter("help", [](State&) { ADD_FAILURE(); });
    // Switching the main state takes the substate off the stack without calling its callback.
    Switch("level");
    EXPECT_EQ(Machine().StateStack().size(), 1U);
    Enter("help");
    // The callback of the aborted visit must not be left over for this one; it would fail the
    // test.
    dynamic_cast<SubState&>(*Machine().Active()).Leave();
}

TEST_F(StateMachineTest, SubstateReleasesOnlyTheScenesThatItLocked) {
    Start();
    Machine().SwitchState("menu");
    // Stops in the middle of the switch, which is what makes the entry below fail.
    RunFrames(6);
    // This makes the instance, but its entry is refused.
    Machine().EnterState("shared");
    ExpectError("Can't enter substate");
    FinishSwitch();
    Machine().UnloadSubstate("shared");
    RunFrames(20);
    // The substate was never entered and so never locked the scene, which menu still uses.
    // Unloading the substate must not take it away.
    EXPECT_TRUE(Scenes::Find("Shared"));

    Enter("shop");
    Machine().ExitCurrentState();
    // Leaving a substate keeps its scene loaded. Only UnloadSubstate lets go of it.
    EXPECT_TRUE(Scenes::Find("Shop"));
    Machine().UnloadSubstate("shop");
    RunFrames(20);
    EXPECT_FALSE(Scenes::Find("Shop"));
}

TEST_F(StateMachineTest, ShutDownWaitsForTheRunningSwitch) {
    Start();
    Machine().SwitchState("level", [](State&) { trace.push_back("switched"); });
    RunFrames(3);
    int calls = 0;
    Machine().ShutDown([&] { ++calls; });
    // A second call while the first is waiting is not an error: both callbacks have to run.
    Machine().ShutDown([&] { ++calls; });
    ASSERT_TRUE(RunUntil([&] { return calls == 2; }));

    // A line that is not found counts as the end of the list, so this comparison alone would pass
    // without the exit; the next check rules that out.
    EXPECT_LT(std::ranges::find(trace, "switched"), std::ranges::find(trace, "level exited to CoreInit"));
    EXPECT_THAT(trace, testing::Contains("level exited to CoreInit"));
    EXPECT_FALSE(Machine().IsStarted());
    EXPECT_FALSE(Scenes::Find("Level"));
    // The callback is required, and an empty one is refused by an exception, not by a logged
    // error.
    EXPECT_THROW(Machine().ShutDown({}), std::invalid_argument);

    Machine().StartUp();
    FinishSwitch();
    EXPECT_EQ(ActiveState(), "menu");
}

TEST_F(StateMachineTest, TheCoreCanRestartInTheMiddleOfASwitch) {
    Start();
    Machine().SwitchState("level");
    bool hasRestarted = false;
    // Initialize is called from the callback of Deinitialize, so the new start begins only after
    // the old core has finished closing. The interrupted switch must leave neither its state nor
    // its scene behind.
    Core::Deinitialize([&] { Core::Initialize([&](bool) { hasRestarted = true; }); });
    ASSERT_TRUE(RunUntil([&] { return hasRestarted; }));
    FinishSwitch();
    EXPECT_EQ(ActiveState(), "menu");
    EXPECT_FALSE(Scenes::Find("Level"));
}

TEST_F(StateMachineTest, ReaderFindsTheStateOfALaunchScene) {
    Start();
    const ConfigReader reader;
    EXPECT_EQ(reader.GetStateKeyForLaunchScene("scenes/Level.json"), "level");
    // Shared is listed by two states but is the active scene of neither, so it leads to no state.
    EXPECT_EQ(reader.GetStateKeyForLaunchScene("scenes/Shared.json"), "");
}

TEST_F(StateMachineTest, ProgressCountsNestedSharesAndClamps) {
    CumulativeProgress root;
    std::vector<float> seen;
    root.ChangedTo.AddUnowned([&](float value) { seen.push_back(value); });
    root.SetProgress(0.25f);
    // The same value again brings no second notice.
    root.SetProgress(0.25f);
    // Each share is taken of its parent's share: 0.25 + 0.5 * 0.5 * 0.5 = 0.375.
    root.StartSubprogress(0.5f)->StartSubprogress(0.5f)->SetProgress(0.5f);
    // Has no effect while a subprogress is open: 0.9 does not appear below.
    root.SetProgress(0.9f);
    // Counts the whole share as done, however far it got: 0.25 + 0.5 = 0.75.
    root.FinishSubprogress();
    root.SetProgress(1.5f);
    EXPECT_THAT(seen, ElementsAre(0.25f, 0.375f, 0.75f, 1));
}

}  // namespace
