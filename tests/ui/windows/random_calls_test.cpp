/*
 * Plays up to 150 rounds of 40 random window calls, with a random number of frames after each, and
 * checks that the windows come to rest in a consistent state. CallAtRandom makes one call; the
 * callbacks that it hands over and the manager's events lead through MaybeCallAgain back into it,
 * so that calls also start inside running ones. After a round, calling is switched off, the
 * windows settle, and ExpectOrder runs twice: with the scene loaded and again after it is
 * unloaded.
 */
#include <deque>

#include "engine/math/random.h"
#include "ui/support/windows_test.h"

namespace {

using namespace Halvenir::UI;

/// Throws random calls at windows of every kind, also from inside their events and callbacks.
class RandomCallsTest : public WindowsTest, public testing::WithParamInterface<bool> {
protected:
    void LoadScene() {
        const std::string simultaneous = R"("supportsSimultaneousTransition": true)";
        LoadWindows({WindowOf("StandardWindow", "A"), WindowOf("StandardWindow", "B", R"("showTransitionTime": 0.05)"),
                     WindowOf("StandardWindow", "C", simultaneous), WindowOf("StandardWindow", "D", simultaneous),
                     WindowOf("FreeWindow", "Popup", R"("alternativeCanvas": "other")"),
                     WindowOf("ModalWindow", "Modal"),
                     WindowOf("ModalWindow", "Modal2", R"("alternativeCanvas": "other")"), WindowOf("HudWindow", "Hud"),
                     WindowOf("HudWindow", "TopHud", R"("hudLayer": "OverModal", "useQueue": true)"),
                     WindowOf("ModalWindow", "Toast", R"("useWindowPool": true)")});
    }

    // Success and failure of one call share a count, so the test fails if either runs twice or if
    // both run. A callback that never comes is not noticed here.
    Callback Counted(int& count) {
        return [this, &count] {
            EXPECT_EQ(++count, 1);
            MaybeCallAgain();
        };
    }

    void MaybeCallAgain() {
        // At depths 0, 1 and 2 another call may start, so at most three are nested inside the
        // outer one. Without this limit, callbacks could set off calls without end.
        if (!isCalling || depth > 2 || random.Value() > 0.1f) return;
        ++depth;
        CallAtRandom();
        --depth;
    }

    void CallAtRandom() {
        const auto windows = Manager().GetWindows();
        // The upper bound is exclusive, or the size itself could come up as an index.
        const engine::Ref<Window> window = windows[random.Range(0, static_cast<int>(windows.size()))];
        // Hiding a pool's origin that has no copy left throws, so both kinds of hide depend on
        // this.
        const bool canHide = static_cast<bool>(window->GetLastWindowInstance());
        const bool canRemove = !window->SourceScene().empty() || window->IsInstance();
        // A new count starts at 0 and is never removed, so a callback that comes many frames later
        // still finds it.
        int& count = callbackCounts.emplace_back();
        // The limits are cumulative: 30 of 100 rolls show, 12 show without transition, 22 hide,
        // and so on down to 98 and 99, which take a window out and register it again.
        const int roll = random.Range(0, 100);
        if (roll < 30) {
            window->Show(Counted(count), Counted(count));
        } else if (roll < 42) {
            window->ShowWithoutTransition(Counted(count), Counted(count));
        } else if (roll < 64) {
            if (canHide) window->Hide(Counted(count), Counted(count));
        } else if (roll < 76) {
            if (canHide) window->HideWithoutTransition(Counted(count), Counted(count));
        } else if (roll < 88) {
            Core::RequestBack();
        } else if (roll < 93) {
            window->Drop(Counted(count));
        } else if (roll < 95) {
            if (window.As<StandardWindow>()) Manager().PushWindowToHistory(window->Key());
        } else if (roll < 98) {
            if (canRemove) window->Owner().Destroy();
        } else if (canRemove && !window->UsesWindowPool()) {
            Manager().UnregisterWindow(window);
            // Listeners may run during the unregistering and destroy the window through a nested
            // call, which empties the reference.
            if (window) Manager().RegisterWindow(window);
        }
    }

    // Holds only at rest: call it with isCalling off and no transition left to run.
    void ExpectOrder() {
        Hierarchy& hierarchy = Manager().GetHierarchy();
        EXPECT_FALSE(hierarchy.Commands().IsLocked());
        EXPECT_FALSE(Manager().IsHistoryInTransition());
        EXPECT_EQ(openHistoryTransitions, 0);
        const auto focused = Manager().GetCurrentFocusedWindow();
        bool hasModal = false;
        for (const engine::Ref<Window>& window : Manager().GetWindows()) {
            SCOPED_TRACE(window->Key());
            EXPECT_NE(window->IsVisible(), window->IsHidden());
            EXPECT_EQ(window->IsVisible(), window->Owner().IsActiveInHierarchy());
            EXPECT_FALSE(window->IsShowing() || window->IsHiding());
            EXPECT_FALSE(window->IsRegisteredInShowQueue() || window->IsRegisteredInHideQueue());
            if (const auto focusable = window.As<FocusableWindow>()) {
                EXPECT_EQ(focusable->IsFocused(), focusable == focused);
                // A visible focusable window means that something has the focus, though not
                // necessarily this window.
                EXPECT_TRUE(window->IsHidden() || focused);
            }
            // While a modal window holds the lock, a visible Hud must be disabled, but the focused
            // modal window and TopHud, which lies above it, stay enabled.
            const bool takesInput = !hierarchy.IsLockedByModal() || window == focused || window->Key() == "TopHud";
            EXPECT_EQ(window->IsEnabled(), window->IsVisible() && takesInput);
            hasModal |= window->IsVisible() && window.As<ModalWindow>();
        }
        EXPECT_EQ(hierarchy.IsLockedByModal(), hasModal);
        EXPECT_TRUE(!focused || focused->IsVisible());
    }

    engine::RandomStream random{0};
    // A deque, because nested calls add counts while callbacks still hold references to earlier
    // ones; a vector would move them as it grows.
    std::deque<int> callbackCounts;
    int openHistoryTransitions = 0;
    int depth = 0;
    bool isCalling = false;
};

TEST_P(RandomCallsTest, AlwaysSettle) {
    BootWindows(fmt::format(R"("useCanvasHierarchy": {}, "disableInactiveCanvas": true,
                               "alternativeCanvases": [{{"name": "other", "renderMode": "Overlay"}}])",
                            GetParam()));
    for (auto* event :
         {&Manager().WindowWillShow, &Manager().WindowShown, &Manager().WindowWillHide, &Manager().WindowHidden}) {
        event->AddUnowned([this] { MaybeCallAgain(); });
    }
    Manager().HistoryTransitionWillStart.AddUnowned([this] { ++openHistoryTransitions; });
    Manager().HistoryTransitionEnded.AddUnowned([this] { --openHistoryTransitions; });

    for (int round = 0; round < 150 && !HasFailure(); ++round) {
        SCOPED_TRACE(round);
        // Seeding with the round's number makes each round draw from a stream of its own, whatever
        // the rounds before it used up.
        random = engine::RandomStream(round);
        LoadScene();
        isCalling = true;
        for (int call = 0; call < 40; ++call) {
            CallAtRandom();
            // The product is 0 to 10 frames and 0 in four of nine cases, so that calls often meet
            // within the same frame.
            RunFrames(random.Range(0, 3) * random.Range(0, 6));
        }
        // Must come before settling, or the callbacks of the last calls would keep starting new
        // ones.
        isCalling = false;
        RunFrames(1);
        Settle();
        ExpectOrder();
        engine::Scenes::Unload(engine::Scenes::Find("Windows"));
        for (const auto& window : Manager().GetWindows()) window->HideWithoutTransition();
        RunFrames(1);
        ExpectOrder();
        EXPECT_THAT(log.TakeErrors(), testing::IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutCanvasHierarchy, RandomCallsTest, testing::Bool());

}  // namespace
