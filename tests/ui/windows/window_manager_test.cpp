/*
 * Checks the window manager one scenario at a time: order of events, focus, history, modal locks,
 * pools, scenes and event bindings. SetUp loads a fixed set of windows and listens to four of the
 * manager's events, which write into the same trace as the callbacks made by Note, so that the
 * trace gives the order of both. A test typically brings up its starting windows with Show, which
 * settles them and empties the trace, then makes its calls, settles again and compares the trace,
 * the focus and what is still held.
 */
#include <map>

#include "engine/canvas/controls/control.h"
#include "engine/input/input.h"
#include "ui/support/windows_test.h"
#include "ui/windows/event_bindings.h"

namespace {

using namespace Halvenir::UI;
using testing::ElementsAre;

class WindowManagerTest : public WindowsTest {
protected:
    void SetUp() override {
        BootWindows();
        LoadWindows({WindowOf("StandardWindow", "A"), WindowOf("StandardWindow", "B"), WindowOf("StandardWindow", "C"),
                     WindowOf("FreeWindow", "Popup", R"("groupIdentifier": "popups")"),
                     WindowOf("ModalWindow", "Modal"), WindowOf("ModalWindow", "Modal2"), WindowOf("HudWindow", "Hud"),
                     WindowOf("HudWindow", "TopHud", R"("hudLayer": "OverModal")"),
                     WindowOf("HudWindow", "QueuedHud", R"("useQueue": true, "groupIdentifier": "popups")"),
                     WindowOf("FreeWindow", "Toast", R"("useWindowPool": true)")});
        // Keeps only the pointer, so it must be given string literals. An entry is the key and the
        // text joined, such as "A will show".
        const auto note = [this](const char* what) {
            return [this, what](Window& window) { trace.push_back(window.Key() + what); };
        };
        Manager().WindowWillShow.AddUnowned(note(" will show"));
        Manager().WindowShown.AddUnowned(note(" shown"));
        Manager().WindowWillHide.AddUnowned(note(" will hide"));
        Manager().WindowHidden.AddUnowned(note(" hidden"));
    }

    Callback Note(std::string text) {
        return [this, text] { trace.push_back(text); };
    }

    // Asks for all windows before it settles, so their shows meet in the manager. A key may be
    // repeated: three times "Toast" brings up three copies. Whatever was traced before is lost.
    void Show(std::initializer_list<const char*> keys) {
        for (const char* key : keys) Find(key).Show();
        Settle();
        trace.clear();
    }

    // Gives an empty string when no window has the focus.
    static std::string Focused() {
        const auto window = Manager().GetCurrentFocusedWindow();
        return window ? window->Key() : "";
    }

    // A visible modal window counts as well, so expect false only when none is up.
    static bool IsAnythingHeld() {
        Hierarchy& hierarchy = Manager().GetHierarchy();
        return hierarchy.IsLockedByModal() || hierarchy.Commands().IsLocked() || Manager().IsFocusInTransition() ||
               Manager().IsHistoryInTransition();
    }

    std::vector<std::string> trace;
};

TEST_F(WindowManagerTest, HistoryHidesTheCoveredWindowAndTheBackKeyBringsItBack) {
    Show({"A"});
    const auto change = [this](const char* what) {
        // Follows both pointers unchecked, so it is added only once A is up, when every transition
        // in this test has a window on either side.
        return
            [this, what](StandardWindow* from, StandardWindow* to) { trace.push_back(what + from->Key() + to->Key()); };
    };
    Manager().HistoryTransitionWillStart.AddUnowned(change("start "));
    Manager().HistoryTransitionEnded.AddUnowned(change("end "));

    Find("B").Show(Note("success"), Note("fail"));
    Settle();
    // The two windows overlap: B starts to show before A is hidden, and the history's transition
    // ends before B is fully shown.
    EXPECT_THAT(trace,
                ElementsAre("start AB", "A will hide", "B will show", "A hidden", "end AB", "B shown", "success"));
    EXPECT_FALSE(Find("A").Owner().IsActive());

    trace.clear();
    engine::Input::PressKey(engine::Key::Escape);
    // The key has to be picked up by a frame before there is anything to settle.
    RunFrames(1);
    Settle();
    // The way back is not the mirror image: B starts to hide before the history's transition
    // starts, and A starts to show only once B is hidden.
    EXPECT_THAT(trace, ElementsAre("B will hide", "start BA", "B hidden", "A will show", "end BA", "A shown"));
    EXPECT_EQ(Focused(), "A");
    EXPECT_TRUE(Find("A").CanvasGroup()->IsInteractable());
}

TEST_F(WindowManagerTest, AWindowShownBeforeTheCoveredOneReturnsStaysOnTop) {
    Show({"A", "B"});
    // Hiding B would bring back A from the history. As C is asked for before that has happened, C
    // has to win and A has to stay hidden.
    Find("Popup").Show();
    Find("B").Hide();
    Find("C").Show();
    Settle();
    EXPECT_TRUE(Find("C").IsVisible());
    EXPECT_TRUE(Find("A").IsHidden());
    EXPECT_FALSE(IsAnythingHeld());
}

TEST_F(WindowManagerTest, APressThatFallsThroughAPopupStillComingUpLeavesItOnTop) {
    LoadWindows({WindowOf("FreeWindow", "SlowPopup", R"("showTransitionTime": 0.2)")}, "MoreWindows");
    Show({"A"});
    Window& popup = Find("SlowPopup");
    popup.Show();
    // Two frames are far less than the 0.2 seconds of the transition, so the popup is still on its
    // way. The check after this stops the test if not, as the rest would prove nothing.
    RunFrames(2);
    ASSERT_TRUE(popup.IsShowing());

    // Until its show ends, the popup catches no pointer, and a press lands on the window below.
    dynamic_cast<engine::PointerHandler&>(Find("A")).OnClick({});
    Settle();
    EXPECT_EQ(Focused(), "SlowPopup");
    // A higher sibling index lies further to the front.
    EXPECT_GT(popup.Owner().SiblingIndex(), Find("A").Owner().SiblingIndex());

    // Once it is up, a press on the window below brings that one forward, as ever.
    dynamic_cast<engine::PointerHandler&>(Find("A")).OnClick({});
    EXPECT_EQ(Focused(), "A");
}

TEST_F(WindowManagerTest, APressWhileAWindowComesUpOverItWaitsAndGoesToNeitherWindow) {
    // Each has a button, in the middle of the screen unless it is placed.
    const auto windowWith = [](const char* kind, const char* key, const char* fields = "", const char* place = "") {
        // The last two arguments are pasted behind existing JSON members, so each must be empty or
        // begin with a comma.
        return fmt::format(R"({{"name": "{1}", "components": {{"Rectangle": {{}}, "{0}": {{"key": "{1}",
            "showTransitionTime": 0.2{2}}}}}, "children": [{{"name": "Control", "template": "ui/kit/button"{3}}}]}})",
                           kind, key, fields, place);
    };
    LoadWindows(
        {windowWith("StandardWindow", "Screen"), windowWith("StandardWindow", "NextScreen"),
         windowWith("FreeWindow", "Popup2"), windowWith("HudWindow", "OverScreens", R"(, "hudLayer": "OverStandard")"),
         windowWith("FreeWindow", "Aside", "", R"(, "with": {"position": [0, 600]})")},
        "MoreWindows");
    std::map<std::string, int> presses;
    for (const char* key : {"Screen", "NextScreen", "Popup2", "OverScreens", "Aside"}) {
        // The key is captured by value, because the loop's variable is gone when the button is
        // clicked.
        Find(key).Owner().Find("Control")->Get<engine::Button>()->Clicked.AddUnowned([&, key] { ++presses[key]; });
    }
    Show({"Screen"});
    // Taken once, while the screen's button is free. The other buttons lie at the same place,
    // except for the one in Aside, which is moved away.
    const engine::Vec2 point = engine::PointerRouter::TapPoint(*Find("Screen").Owner().Find("Control")).value();
    // Presses before the window is up and releases one frame later, still within its transition of
    // 0.2 seconds. The frame after settling gives a press that was held back the chance to go on.
    const auto tapWhileComingUp = [&](const char* key) {
        Find(key).Show();
        engine::Input::PressTouch(point);
        RunFrames(1);
        engine::Input::ReleaseTouch();
        Settle();
        RunFrames(1);
    };

    // A popup, a heads-up window over the screens, and a screen that waits for the one that it covers to hide: the
    // press was meant for the screen, which is covered by the time that it could go on.
    for (const char* key : {"Popup2", "OverScreens", "NextScreen"}) {
        SCOPED_TRACE(key);
        tapWhileComingUp(key);
        EXPECT_EQ(presses[key], 0);
        EXPECT_TRUE(Find(key).IsVisible());
        // Puts the screen back on its own for the next turn, also after NextScreen, which had
        // hidden it.
        Find(key).Hide();
        Settle();
        Find("Screen").Show();
        Settle();
    }
    EXPECT_EQ(presses["Screen"], 0);

    // A popup that leaves the point free lets the press go on to the screen once it is up.
    tapWhileComingUp("Aside");
    EXPECT_EQ(presses["Screen"], 1);
    EXPECT_EQ(presses["Aside"], 0);
    Find("Aside").Hide();
    Settle();

    // What lies over the window that comes up takes the press at once.
    RunFor(1);
    Show({"OverScreens"});
    Find("NextScreen").Show();
    engine::Input::PressTouch(point);
    RunFrames(1);
    engine::Input::ReleaseTouch();
    RunFrames(1);
    // The next screen is not up yet, so the press counted below cannot have waited for it.
    EXPECT_FALSE(Find("NextScreen").IsVisible());
    EXPECT_EQ(presses["OverScreens"], 1);
}

TEST_F(WindowManagerTest, AHideQueuedAfterAShowThatChangesNothingStillRuns) {
    Show({"A", "Popup"});
    CommandQueue& commands = Manager().GetHierarchy().Commands();
    // The lock keeps both calls in the queue, so the hide is added before the show has turned out
    // to change nothing.
    commands.Lock();
    Find("Popup").Show();
    Find("Popup").Hide();
    commands.Unlock();
    Settle();
    EXPECT_THAT(trace, ElementsAre("Popup will hide", "Popup hidden"));
    EXPECT_EQ(Focused(), "A");

    // When the window is down, a show and the hide that undoes it still both go.
    trace.clear();
    commands.Lock();
    Find("Popup").Show();
    Find("Popup").Hide();
    commands.Unlock();
    Settle();
    // The pair cancels out: no event fires at all, instead of a short appearance.
    EXPECT_THAT(trace, ElementsAre());
    EXPECT_TRUE(Find("Popup").IsHidden());
    EXPECT_FALSE(IsAnythingHeld());
}

TEST_F(WindowManagerTest, HistoryEndsExactlyTheTransitionsThatItStarted) {
    // A enters the history before it is ever shown, and showing it afterwards must not upset the
    // count of transitions.
    Manager().PushWindowToHistory("A");
    Show({"A", "B"});
    Find("B").Hide({}, Note("hide failed"));
    RunFrames(3);
    Find("B").Show();
    Settle();
    // The new show starts first, and only then does the interrupted hide report its failure.
    EXPECT_THAT(trace, ElementsAre("B will hide", "B will show", "hide failed", "B shown"));
    EXPECT_FALSE(IsAnythingHeld());
}

TEST_F(WindowManagerTest, ModalWindowsDisableAllButTheTopOneAndTheHudAboveThem) {
    // Lists the keys in the manager's order, each followed by a space, which is why the expected
    // texts end with one.
    const auto enabled = [] {
        std::string keys;
        for (const auto& window : Manager().GetWindows()) keys += window->IsEnabled() ? window->Key() + " " : "";
        return keys;
    };
    // Deliberately not the order in which they are stacked: the indices checked below, 0 for Hud
    // up to 4 for TopHud, come from the kind and layer of each window.
    Show({"TopHud", "Modal", "A", "Hud", "Modal2"});
    EXPECT_EQ(enabled(), "Modal2 TopHud ");
    int index = 0;
    for (const char* key : {"Hud", "A", "Modal", "Modal2", "TopHud"})
        EXPECT_EQ(Find(key).Owner().SiblingIndex(), index++) << key;

    // Hides Modal2 and returns the window that is focused next.
    EXPECT_EQ(Manager().HideCurrentFocusedWindow()->Key(), "Modal");
    Settle();
    EXPECT_EQ(enabled(), "Modal TopHud ");
    // Taking out a modal window that is still shown must release its lock too, so A and Hud are
    // enabled again.
    Manager().UnregisterWindow(&Find("Modal"));
    EXPECT_EQ(Focused(), "A");
    EXPECT_EQ(enabled(), "A Hud TopHud ");
}

TEST_F(WindowManagerTest, CallsThatCannotRunFailOrAreDroppedAndLeaveNoFlag) {
    Show({"A"});
    // A show of a window that is already up fails at once, ahead of the popup's first event in the
    // trace.
    Find("A").Show(Note("success"), Note("already shown"));
    Find("Popup").Show();
    Find("Modal").Show(Note("dropped"), Note("dropped"));
    Find("Modal").Hide(Note("dropped"), Note("dropped"));
    Find("A").Show();
    // Both calls wait behind the popup's show, so both flags are set. They then cancel each other
    // out, calling neither callback, and must clear the flags.
    EXPECT_TRUE(Find("Modal").IsRegisteredInShowQueue());
    EXPECT_TRUE(Find("Modal").IsRegisteredInHideQueue());
    Settle();
    EXPECT_THAT(trace, ElementsAre("already shown", "Popup will show", "Popup shown"));
    EXPECT_FALSE(Find("A").IsRegisteredInShowQueue());
    EXPECT_FALSE(Find("Modal").IsRegisteredInShowQueue() || Find("Modal").IsRegisteredInHideQueue());
}

TEST_F(WindowManagerTest, CallsWithoutTransitionCutRunningOnesShort) {
    Show({"Modal"});
    Find("Modal").Hide(Note("success"), Note("hide failed"));
    RunFrames(3);
    Find("Modal").ShowWithoutTransition();
    // Nothing runs between the call and this check, so the whole sequence has to happen inside
    // ShowWithoutTransition.
    EXPECT_THAT(trace, ElementsAre("Modal will hide", "Modal will show", "hide failed", "Modal shown"));
    // Long enough for the interrupted hide to finish if it were still running, which would switch
    // the object off.
    RunFor(1);
    EXPECT_TRUE(Find("Modal").IsVisible() && Find("Modal").Owner().IsActive());

    Find("Modal").HideWithoutTransition();
    Find("Modal").Show(Note("show succeeded"));
    Find("Modal").HideWithoutTransition();
    // Unlike the hide above, a show that is cut short here reports success. The trace still holds
    // the earlier entries, so only this one is looked for.
    EXPECT_THAT(trace, testing::Contains("show succeeded"));
    EXPECT_FALSE(IsAnythingHeld());
    Find("Modal").Show();
    Settle();
    EXPECT_TRUE(Find("Modal").IsVisible());
}

TEST_F(WindowManagerTest, RemovalInMidTransitionFailsItAndReleasesEverything) {
    Show({"Modal"});
    Find("Modal").Hide();
    RunFrames(3);
    // The object is destroyed while this show has replaced a running hide and B is waiting. The
    // show must fail exactly once, and B must come up without a modal lock left on it.
    Find("Modal").Show({}, Note("failed"));
    Find("B").Show();
    Find("Modal").Owner().Destroy();
    Settle();
    EXPECT_THAT(trace, testing::Contains("failed").Times(1));
    EXPECT_TRUE(Find("B").IsEnabled());
    EXPECT_FALSE(IsAnythingHeld());
}

TEST_F(WindowManagerTest, AFaultyListenerOrASwitchedOffObjectDoesNotHoldTheQueue) {
    Find("A").WillShow.AddUnowned([] { throw std::runtime_error("faulty listener"); });
    Find("A").Show();
    Find("Popup").Show();
    // A is switched off right after its show began, so its transition cannot be relied on to
    // finish; the popup behind it must still get its turn.
    Find("A").Owner().SetActive(false);
    Settle();
    ExpectError("faulty listener");
    EXPECT_TRUE(Find("Popup").IsVisible());
}

TEST_F(WindowManagerTest, DroppingAGroupHidesItPastTheQueue) {
    Show({"A", "Popup", "QueuedHud"});
    // The group holds a free window and a heads-up window that uses the queue, and both must go.
    Manager().DropWindowsFromGroup("popups");
    Settle();
    EXPECT_TRUE(Find("Popup").IsHidden() && Find("QueuedHud").IsHidden());
    EXPECT_EQ(Focused(), "A");
    EXPECT_FALSE(IsAnythingHeld());
}

TEST_F(WindowManagerTest, ADuplicateKeyIsRefusedAndCannotHarmItsOwner) {
    const auto owner = Manager().GetWindow("A");
    LoadWindows({WindowOf("FreeWindow", "A")}, "Twin");
    ExpectError("A window with key A is already registered");
    // Taken from its scene, because looking up the key A finds the first window.
    const auto twin = engine::Scenes::Find("Twin")->Roots()[0]->GetInChildren<Window>();
    twin->Show(Note("success"), Note("fail"));
    ExpectError("not registered");
    // Both windows share a key, so unregistering by key alone would throw out the rightful owner.
    Manager().UnregisterWindow(twin);
    EXPECT_THAT(trace, ElementsAre("fail"));
    EXPECT_EQ(Manager().GetWindow("A"), owner);
}

TEST_F(WindowManagerTest, SceneWindowsGoWithTheirSceneAndLoadedOnesOnRequest) {
    WriteContent("Note.json", WindowOf("FreeWindow", "Note"));
    // The window is registered under the second name, Memo, and that is the key which must be
    // free: a second load under it throws.
    const auto note = Manager().LoadAndRegisterWindow("Note", "Memo");
    EXPECT_THROW(Manager().LoadAndRegisterWindow("Note", "Memo"), std::invalid_argument);
    Manager().UnloadAndUnregisterWindow("A");
    ExpectError("it's bound to a scene");

    Show({"A", "Toast", "Memo"});
    const auto sceneWindow = Manager().GetWindow("A");
    WriteContent("scenes/Empty.json", R"({"objects": []})");
    // Loading without a mode replaces the loaded scene. A and the copy of Toast go with it, while
    // Memo, loaded on request, stays and gets the focus.
    engine::Scenes::Load("Empty");
    RunFrames(1);
    EXPECT_FALSE(sceneWindow);
    EXPECT_FALSE(Manager().GetWindow("Toast1"));
    EXPECT_EQ(Focused(), "Memo");
    Manager().UnloadAndUnregisterWindow("Memo");
    RunFrames(1);
    EXPECT_FALSE(note);
}

TEST_F(WindowManagerTest, APoolOriginShowsCopiesAndReusesThem) {
    Show({"Toast", "Toast", "Toast"});
    EXPECT_TRUE(Find("Toast").IsHidden());
    // The origin itself never shows. Hiding it takes down the newest copy, so they go in the order
    // 3, 2, 1, and each leaves the manager once hidden.
    for (const char* key : {"Toast3", "Toast2", "Toast1"}) {
        EXPECT_TRUE(Find(key).IsVisible());
        Find("Toast").Hide();
        Settle();
        EXPECT_FALSE(Manager().GetWindow(key));
    }
    EXPECT_THROW(Find("Toast").Hide(), std::invalid_argument);
    Show({"Toast"});
    // With all copies put away, the next show starts again at the first one.
    EXPECT_EQ(Focused(), "Toast1");
}

TEST_F(WindowManagerTest, ABindingForwardsItsControlUntilItIsDestroyed) {
    WriteContent("scenes/Bound.json", R"({"objects": [{"name": "Bound", "components": {"Button": {},
        "ButtonEventBinding": {"events": {"actions": [{"classType": "Halvenir.UI.UICommands", "classMethod": "ShowWindow",
            "parameterType": "String", "parameters": {"stringParameter": "Hud"}}]}},
        "SliderEventBinding": {}}}]})");
    const auto object = engine::Scenes::Load("Bound", engine::LoadMode::Additive)->Roots()[0];
    object->Get<engine::Button>()->Click();
    EXPECT_TRUE(Find("Hud").IsShowing());

    // Takes the window down again, so that the second click would visibly bring it back if the
    // binding still worked.
    Find("Hud").HideWithoutTransition();
    object->Get<Halvenir::Events::ButtonEventBinding>()->DestroyNow();
    object->Get<engine::Button>()->Click();
    EXPECT_TRUE(Find("Hud").IsHidden());
}

}  // namespace
