/*
 * Feeds touches, keys and typed text into the input and checks what the following frames see of
 * them. Events are queued when they are reported and take effect as a frame runs, so each test
 * reports first, runs frames and then looks. A touch shows one phase per frame, and what does not
 * fit into a frame waits for the next.
 */
#include "engine/input/input.h"

#include "engine/support/engine_test.h"

namespace engine {
namespace {

using enum TouchPhase;
using testing::ElementsAre;

class InputTest : public EngineTest {
protected:
    /// The phase of the first touch in each of the next frames that has one.
    std::vector<TouchPhase> PhasesOver(int frames) {
        std::vector<TouchPhase> phases;
        for (int frame = 0; frame < frames; ++frame) {
            RunFrames(1);
            // Frames without a touch add nothing, so the list can be shorter than the number of
            // frames.
            if (const Touch* touch = Input::FirstTouch()) phases.push_back(touch->phase);
        }
        return phases;
    }
};

TEST_F(InputTest, ATouchGoesThroughItsPhases) {
    Input::PressTouch({10, 20});
    EXPECT_TRUE(Input::Touches().empty());
    EXPECT_THAT(PhasesOver(3), ElementsAre(Began, Stationary, Stationary));

    Input::MoveTouch({12, 20});
    Input::MoveTouch({15, 18});
    EXPECT_THAT(PhasesOver(1), ElementsAre(Moved));
    // Both moves fall into one frame and are merged: from (10, 20) to (15, 18).
    EXPECT_EQ(Input::FirstTouch()->delta, Vec2(5, -2));
    EXPECT_THAT(PhasesOver(1), ElementsAre(Stationary));

    Input::ReleaseTouch();
    // A move after the release has no touch to act on and must not start one.
    Input::MoveTouch({99, 99});
    EXPECT_THAT(PhasesOver(3), ElementsAre(Ended));
}

TEST_F(InputTest, GesturesBetweenTwoFramesAreNotLost) {
    Input::PressTouch({0, 0});
    Input::MoveTouch({200, 0});
    Input::ReleaseTouch();
    Input::PressTouch({5, 5});
    Input::ReleaseTouch();

    EXPECT_THAT(PhasesOver(1), ElementsAre(Began));
    // The first frame shows the place of the press, not the later one at 200, and the second touch
    // waits until the first has ended.
    EXPECT_EQ(Input::FirstTouch()->position, Vec2(0, 0));
    EXPECT_EQ(Input::Touches().size(), 1u);
    EXPECT_THAT(PhasesOver(6), ElementsAre(Moved, Ended, Began, Ended));
}

TEST_F(InputTest, AMouseDragOutlastsAGapBetweenItsReports) {
    Input::PressTouch({0, 0}, Input::MouseFinger);
    Input::MoveTouch({9, 0}, Input::MouseFinger);
    // One report keeps the mouse in Moved for some frames; after a longer silence it becomes
    // Stationary.
    EXPECT_THAT(PhasesOver(4), ElementsAre(Began, Moved, Moved, Moved));
    RunFor(0.2);
    EXPECT_THAT(PhasesOver(1), ElementsAre(Stationary));
}

TEST_F(InputTest, KeysAndTextLastOneFrame) {
    Input::PressKey(Key::Escape);
    Input::ReleaseKey(Key::Escape);
    Input::PressKey(Key::A);
    Input::TypeText("é");
    Input::TypeText("a");
    RunFrames(1);
    EXPECT_TRUE(Input::WasPressed(Key::Escape) && Input::WasReleased(Key::Escape) && !Input::IsHeld(Key::Escape));
    EXPECT_EQ(Input::TypedText(), "éa");

    // The key was not released, so a second press is a repeat: it types again but does not count
    // as pressed.
    Input::PressKey(Key::A);
    RunFrames(1);
    EXPECT_TRUE(Input::IsHeld(Key::A) && Input::WasTyped(Key::A) && !Input::WasPressed(Key::A));
    EXPECT_FALSE(Input::WasPressed(Key::Escape));
    EXPECT_EQ(Input::TypedText(), "");
}

TEST_F(InputTest, LosingTheFocusCancelsEverything) {
    Input::PressTouch({1, 1}, 7);
    Input::PressTouch({2, 2}, 3);
    Input::PressKey(Key::D);
    RunFrames(1);
    Input::CancelAll();
    RunFrames(1);

    ASSERT_EQ(Input::Touches().size(), 2u);
    // Touches keep the order in which they began, not that of their finger numbers. Cancelled ones
    // remain visible for this frame.
    EXPECT_EQ(Input::FirstTouch()->finger, 7);
    EXPECT_EQ(Input::Touches()[1].phase, Cancelled);
    EXPECT_TRUE(Input::WasReleased(Key::D) && !Input::IsHeld(Key::D));
}

}  // namespace
}  // namespace engine
