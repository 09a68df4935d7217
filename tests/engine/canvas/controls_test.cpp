/*
 * Drives canvas controls with simulated fingers and keys, and checks what they raise and show. The
 * pointer tests build a canvas with two buttons and a hidden cover, count the clicks on each and
 * compare them with what PointerRouter foretells. Many of their waits matter, because a press soon
 * after a tap is refused on something that the player could not yet have seen. The control tests
 * load the kit's gallery instead and find each control in it by path. Unless a test resizes the
 * screen, it is 540 by 960 pixels, with two canvas units to a pixel.
 */
#include "engine/canvas/controls/dropdown.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/controls/joystick.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text/text.h"
#include "engine/canvas/view_configuration.h"
#include "engine/platform/screen.h"
#include "engine/support/canvas_test.h"

namespace engine {
namespace {

using testing::ElementsAre;

class PointerTest : public CanvasTest {
protected:
    void SetUp() override {
        // Play has an Image as child, which takes the press at its centre, so a click on Play
        // shows that presses bubble up. Badge and Cover start inactive and are brought up by the
        // tests that need them.
        ShowCanvas(R"([
            {"name": "Group", "components": {"Rectangle": {}, "CanvasGroup": {}}, "children": [
                {"name": "Play", "template": "ui/kit/button", "children": [{"components": {"Image": {}}}]},
                {"name": "Next", "template": "ui/kit/button", "with": {"position": [0, -188]}, "children": [
                    {"name": "Badge", "active": false, "template": "ui/kit/button", "with": {"size": [100, 60]}}]}]},
            {"name": "Cover", "active": false, "template": "ui/kit/dimmer", "children": [
                {"name": "Take", "template": "ui/kit/button", "with": {"size": [1000, 1000]}}]}])");
        button = At<Button>("Group/Play");
        button->Clicked.AddUnowned([this] { ++clicks; });
        At<Button>("Cover/Take")->Clicked.AddUnowned([this] { ++coverClicks; });
        At<Button>("Group/Next")->Clicked.AddUnowned([this] { ++nextClicks; });
    }

    /// Taps the button, and checks that this went as `TapPoint` foretold.
    bool TapWorks() {
        // Asked before the press, because the tap itself may change what can be tapped next.
        const bool isForetold = PointerRouter::TapPoint(button->Owner()).has_value();
        clicks = 0;
        // A fixed pixel, the screen's centre where Play lies, so the press lands there even while
        // the button is inactive, covered or scaled to nothing.
        Press({270, 480});
        Release();
        EXPECT_EQ(clicks, isForetold ? 1 : 0);
        return clicks == 1;
    }

    Ref<Button> button;
    int clicks = 0;
    int coverClicks = 0;
    int nextClicks = 0;
};

TEST_F(PointerTest, APressBubblesUpUnlessSomethingLocksOrCoversTheControl) {
    EXPECT_TRUE(TapWorks());
    // The inactive Badge and the Take button under the inactive Cover are left out.
    EXPECT_THAT(PointerRouter::TappableControls(), ElementsAre(root->Find("Group/Play"), root->Find("Group/Next")));

    const Ref<CanvasGroup> group = At<CanvasGroup>("Group");
    // Each entry puts up one obstacle when given true and removes it when given false: on the
    // button itself, on the group around it, or as a cover over it.
    const std::function<void(bool)> obstacles[] = {
        [&](bool isSet) { button->SetInteractable(!isSet); },
        [&](bool isSet) { button->SetEnabled(!isSet); },
        [&](bool isSet) { group->SetInteractable(!isSet); },
        [&](bool isSet) { group->SetCatchesPointer(!isSet); },
        [&](bool isSet) { group->Owner().SetActive(!isSet); },
        [&](bool isSet) { group->Owner().SetLocalScale(Vec3(isSet ? 0 : 1)); },
        [&](bool isSet) { root->Find("Cover")->SetActive(isSet); },
    };
    for (const auto& obstacle : obstacles) {
        // The trace shows the index of the obstacle in the array.
        SCOPED_TRACE(&obstacle - obstacles);
        obstacle(true);
        EXPECT_FALSE(TapWorks());
        obstacle(false);
        // What has only now become tappable takes no tap soon after the last one.
        RunFor(1);
        EXPECT_TRUE(TapWorks());
    }
    // A group that cannot be seen cannot be tapped either, though nothing else about the button
    // has changed.
    group->SetAlpha(0);
    EXPECT_FALSE(PointerRouter::TapPoint(button->Owner()));
}

TEST_F(PointerTest, TheCanvasOfHigherOrderGetsThePress) {
    // From here root is the new canvas, while button still belongs to the one from SetUp. The
    // newcomer lies on top until its order drops below the other's.
    ShowCanvas(R"([{"template": "ui/kit/dimmer"}])");
    EXPECT_FALSE(TapWorks());
    root->Get<Canvas>()->SetOrder(-1);
    // Soon after a tap, the player cannot yet have seen the button come out from under the dimmer.
    RunFor(1);
    EXPECT_TRUE(TapWorks());
}

TEST_F(PointerTest, APressDuringAHoldGoesOnlyToWhatWasOnTopWhenItCameDown) {
    bool isHeld = true;
    PointerRouter::HoldNewPressesWhile([&](Vec2) { return isHeld; });
    // The router keeps the predicate beyond this test, and the predicate refers to the local
    // isHeld. The destructor takes it out again however the test ends.
    const struct Unhold {
        ~Unhold() { PointerRouter::HoldNewPressesWhile(nullptr); }
    } unhold;
    const Vec2 point = CenterOf("Group/Play");

    // What comes up meanwhile was not there to be pressed, and what it covers is no longer to be seen: the press,
    // and all that follows it until it lifts, go to neither.
    Press(point);
    root->Find("Cover")->SetActive(true);
    isHeld = false;
    // The press is reconsidered in the frame after the hold has ended. By then Cover lies over
    // Play, so neither gets it.
    RunFrames(1);
    MoveTo(point + Vec2(1, 0));
    Release();
    EXPECT_EQ(coverClicks, 0);
    EXPECT_EQ(clicks, 0);
    // Gives Cover time to count as seen; its button then takes a fresh tap, which shows that only
    // the held press was lost.
    RunFor(1);
    Tap("Cover/Take");
    EXPECT_EQ(coverClicks, 1);

    // Where nothing came up, the press goes on once the hold ends.
    root->Find("Cover")->SetActive(false);
    RunFor(1);
    isHeld = true;
    Tap("Group/Play");
    // The whole tap, press and release, fell into the hold. It is kept, and clicks in the first
    // frame after the hold.
    EXPECT_EQ(clicks, 0);
    isHeld = false;
    RunFrames(1);
    EXPECT_EQ(clicks, 1);

    // A press that was down before the hold goes on.
    RunFor(1);
    Press(point);
    // The hold concerns new presses only: this one was already down, so its release still clicks.
    isHeld = true;
    Release();
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, APressSoonAfterATapIsHeldBackOnlyFromWhatThePlayerCouldNotSeeAsItLifted) {
    // The points are functions because the cases resize the screen and move the buttons; each is
    // worked out at the moment of its tap.
    const auto play = [this] { return CenterOf("Group/Play"); };
    // Beside the button, on nothing; and the button's edge that faces the next one.
    const auto besidePlay = [this] { return CenterOf("Group/Play") + Vec2(150, 0); };
    // These two points are 188 - 80 - 70 = 38 canvas units apart, on either side of the gap
    // between the buttons.
    const auto underPlay = [this] { return Canvas::PointToScreen(*root->Find("Group/Play"), {0, -80}).value(); };
    const auto overNext = [this] { return Canvas::PointToScreen(*root->Find("Group/Next"), {0, 70}).value(); };
    const auto abovePlay = [this] { return CenterOf("Group/Play") + Vec2(0, 300); };
    const auto tapAt = [this](Vec2 pixel) {
        Press(pixel);
        Release();
    };
    const auto swipeFrom = [this](Vec2 pixel) {
        Press(pixel);
        MoveTo(pixel - Vec2(100, 0));
        MoveTo(pixel - Vec2(200, 0));
        Release();
    };
    const auto openCover = [this] { root->Find("Cover")->SetActive(true); };
    const auto closeCover = [this] { root->Find("Cover")->SetActive(false); };
    const Ref<Rectangle> next = At<Rectangle>("Group/Next");
    // Each case makes a first tap or swipe, changes something, waits, and taps a second time.
    // Pairs of cases enclose a limit from both sides: a window that came up over the tap refuses
    // at 0.25 seconds and accepts at 0.6, one that came up away from it refuses at 0.15 and
    // accepts at 0.35.
    const struct {
        const char* what;
        std::function<void()> first;
        /// After the first has lifted.
        std::function<void()> meanwhile;
        // Counted from the end of the change in between to the second tap.
        double seconds;
        std::function<Vec2()> second;
        // Points to the counter of the button that the second tap aims at, so that it can be read
        // before and after.
        const int* clicked;
        bool isTaken;
    } cases[] = {
        {"on a button that stays put", [&] { tapAt(play()); }, {}, 0.1, play, &clicks, true},
        {"on a window that came up", [&] { tapAt(play()); }, openCover, 0.25, play, &coverClicks, false},
        {"on a window, once it can be seen", [&] { tapAt(play()); }, openCover, 0.6, play, &coverClicks, true},
        {"on a window that came up away from the tap, too soon to be aimed at", [&] { tapAt(besidePlay()); }, openCover,
         0.15, play, &coverClicks, false},
        {"on a window that came up away from the tap, once it could be aimed at", [&] { tapAt(besidePlay()); },
         openCover, 0.35, play, &coverClicks, true},
        {"after a near miss",
         [&] { tapAt(besidePlay()); },
         {},
         0.25,
         [&] { return besidePlay() - Vec2(30, 0); },
         &clicks,
         true},
        {"after a swipe", [&] { swipeFrom(besidePlay()); }, openCover, 0.25, besidePlay, &coverClicks, true},
        {"after the application's pause", [&] { tapAt(play()); },
         [&] {
             openCover();
             // A long pause counts as time to see the window, so 0.1 seconds more are enough,
             // where 0.25 without a pause were not.
             PauseFor(60);
         },
         0.1, play, &coverClicks, true},
        {"on a neighbour in a wide window",
         [&] {
             // A wide, low window shrinks the canvas, so the two taps are close together in pixels
             // yet meant for different buttons.
             Screen::SetSize({960, 540});
             tapAt(underPlay());
         },
         {},
         0.25,
         overNext,
         &nextClicks,
         true},
        {"under a window that a tap elsewhere closed",
         [&] {
             openCover();
             tapAt(abovePlay());
         },
         closeCover, 0.3, play, &clicks, true},
        {"on the spot of the tap that closed the window over it, as its double tap",
         [&] {
             openCover();
             // This tap hits Cover, and Play comes out from under it at the same spot. A second
             // tap within 0.25 seconds may be the other half of a double tap on the window, so
             // Play must not take it; at 0.32 seconds, in the next case, it does.
             tapAt(play());
         },
         closeCover, 0.25, play, &clicks, false},
        {"on the spot of the tap that closed the window over it, after a double tap's time",
         [&] {
             openCover();
             tapAt(play());
         },
         closeCover, 0.32, play, &clicks, true},
        {"on a button that moved since, too soon to be aimed at", [&] { tapAt(besidePlay()); },
         [&] {
             // 400 canvas units down is 200 pixels below the centre, a place where Next was not to
             // be seen when the tap lifted.
             next->SetAnchoredPosition({0, -400});
         },
         0.15, [&] { return CenterOf("Group/Next"); }, &nextClicks, false},
        {"on a button that moved since, once it could be aimed at", [&] { tapAt(besidePlay()); },
         [&] {
             next->SetAnchoredPosition({0, -400});
         },
         0.35, [&] { return CenterOf("Group/Next"); }, &nextClicks, true},
        {"that was busy as the tap lifted",
         [&] {
             // The button was in full view while locked, so unlocking it brings up nothing new and
             // it takes a tap at once.
             button->SetInteractable(false);
             tapAt(play());
         },
         [&] { button->SetInteractable(true); }, 0.1, play, &clicks, true},
        {"whose centre something small covers",
         [&] {
             // Badge hides the centre of Next but is only 60 units high, so it ends 30 above the
             // centre, and the tap 70 above still meets Next. A covered centre must not make Next
             // count as unseen.
             root->Find("Group/Next/Badge")->SetActive(true);
             tapAt(play());
         },
         {},
         0.25,
         overNext,
         &nextClicks,
         true},
        {"whose centre is off screen",
         [&] {
             // 1000 units down is 500 pixels, which puts the centre 20 pixels below the screen's
             // lower edge. The tap, 35 pixels higher, is 15 pixels inside.
             next->SetAnchoredPosition({0, -1000});
             tapAt(play());
         },
         {},
         0.25,
         overNext,
         &nextClicks,
         true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // Undoes whatever the previous case changed, as all of them share one canvas. The wait
        // then puts that case's last tap too far back to affect this one.
        closeCover();
        button->SetInteractable(true);
        root->Find("Group/Next/Badge")->SetActive(false);
        next->SetAnchoredPosition({0, -188});
        Screen::SetSize({540, 960});
        RunFor(1);
        each.first();
        if (each.meanwhile) each.meanwhile();
        RunFor(each.seconds);
        // Read after the first tap, which may itself click the same button, and compared as a
        // difference because the counters run on through all cases.
        const int before = *each.clicked;
        tapAt(each.second());
        EXPECT_EQ(*each.clicked - before, each.isTaken ? 1 : 0);
    }
}

TEST_F(PointerTest, WhatCameUpSinceTheLastTapIsNotTappableUntilThePlayerCouldHaveSeenIt) {
    button->Clicked.AddUnowned([this] { root->Find("Cover")->SetActive(true); });
    Tap("Group/Play");
    // Neither at once, nor after a second press that was held back.
    for (int press = 0; press < 2; ++press) {
        EXPECT_FALSE(PointerRouter::TapPoint(*root->Find("Cover/Take")));
        Tap("Cover/Take");
        RunFor(0.2);
    }
    EXPECT_EQ(coverClicks, 0);
    // Now 0.6 seconds have passed since the tap that opened Cover, the wait that suffices in the
    // cases above.
    RunFor(0.2);
    EXPECT_TRUE(PointerRouter::TapPoint(*root->Find("Cover/Take")));
    Tap("Cover/Take");
    EXPECT_EQ(coverClicks, 1);
}

TEST_F(PointerTest, APressThatSlidesOffIsCancelledOrIsLockedMidwayDoesNotClick) {
    // Locking the group must stay last, since nothing unlocks it and no later press would take
    // hold of the button.
    const std::function<void()> interruptions[] = {[&] {
                                                       MoveTo({10, 10});
                                                   },
                                                   &Input::CancelAll,
                                                   [&] { At<CanvasGroup>("Group")->SetInteractable(false); }};
    for (const auto& interrupt : interruptions) {
        Press(CenterOf("Group/Play"));
        // The button shrinks while it is held, which shows that the press had arrived before it
        // was interrupted.
        EXPECT_LT(button->PressScale(), 1);
        interrupt();
        Release();
        // Leaves the button time to spring back to exactly its full size.
        RunFor(0.2);
        EXPECT_EQ(button->PressScale(), 1);
    }
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, AHandlerMayThrowOrDestroyEverything) {
    // Runs after the handler from SetUp has counted the click, so the first tap throws and the
    // second destroys the canvas in the midst of its own click.
    button->Clicked.AddUnowned([this] {
        if (clicks == 1) throw std::runtime_error("out of order");
        root->DestroyNow();
    });
    Tap("Group/Play");
    ExpectError("out of order");
    Tap("Group/Play");
    // The reference reads as empty once its object is destroyed.
    EXPECT_FALSE(root);
}

TEST_F(PointerTest, ContentBindsCallsByName) {
    // A call without a target goes to the control's own object, and a path is relative to it.
    // Without an argument, the control passes on its value.
    ShowCanvas(R"([{"name": "Window", "components": {"CanvasGroup": {}, "Text": {}}, "children": [
        {"name": "Bar", "components": {"Image": {"catchesPointer": false}}},
        {"name": "Slider", "template": "ui/kit/slider", "with": {"position": [0, 400],
            "onValueChanged": {"target": "../Bar", "method": "SetFillAmount"}}},
        {"name": "Button", "template": "ui/kit/button", "with": {"onClick": [
            "Fly",
            {"target": "..", "method": "SetText", "argument": "Done"},
            {"method": "SetFillAmount", "argument": 0.25},
            {"target": "../Slider", "method": "SetActive", "argument": false}]}}]}])");
    // A tap on the middle of the slider sets it to half, which arrives at Bar as its fill amount.
    Tap("Window/Slider");
    EXPECT_NEAR(At<Image>("Window/Bar")->FillAmount(), 0.5f, 1e-4f);

    Tap("Window/Button");
    // This is the second canvas after the one from SetUp, and "Fly" stands on the sixth line of
    // its text, so a line added above it changes the expected message. The calls after the failed
    // one still run.
    ExpectError("canvas2.json:6: nothing has a method \"Fly\"");
    EXPECT_EQ(At<Text>("Window")->GetText(), "Done");
    EXPECT_EQ(At<Image>("Window/Button")->FillAmount(), 0.25f);
    EXPECT_FALSE(root->Find("Window/Slider")->IsActive());
}

class ControlsTest : public CanvasTest {
protected:
    void SetUp() override { Show("ui/kit/gallery"); }
};

TEST_F(ControlsTest, AToggleFlipsButAChoiceStaysOn) {
    std::vector<bool> heard;
    // Both start switched on. The first flips off and on again; the second belongs to a choice,
    // where tapping what is already chosen raises nothing, so two events come from four taps.
    for (const char* path : {"Popup/Content/Toggle", "Popup/Content/List/Items/High"}) {
        At<Toggle>(path)->ValueChanged.AddUnowned([&](bool isOn) { heard.push_back(isOn); });
        Tap(path);
        Tap(path);
    }
    EXPECT_THAT(heard, ElementsAre(false, true));
    // Setting it silently still updates what is shown, but adds nothing to what was heard.
    At<Toggle>("Popup/Content/Toggle")->SetOnSilently(false);
    EXPECT_TRUE(root->Find("Popup/Content/Toggle/Off")->IsActive());
    EXPECT_EQ(heard.size(), 2U);
}

TEST_F(ControlsTest, ASliderFollowsTheFingerWithinItsRange) {
    const Ref<Slider> slider = At<Slider>("Popup/Content/Slider");
    slider->SetRange(10, 20);
    // 64 pixels right of the middle is a quarter of a track 256 pixels long: 15 + 0.25 * 10 =
    // 17.5.
    const Vec2 pixel = CenterOf("Popup/Content/Slider") + Vec2(64, 0);
    Press(pixel);
    EXPECT_NEAR(slider->GetValue(), 17.5f, 0.01f);
    EXPECT_NEAR(CenterOf("Popup/Content/Slider/Track/Handle").x, pixel.x, 0.01f);
    // The finger has left the slider downwards and to the right, yet still drags it, and the value
    // stops at the end of the range.
    MoveTo({539, 0});
    EXPECT_EQ(slider->GetValue(), 20);
}

TEST_F(ControlsTest, ADropdownPicksAnOptionAndCloses) {
    std::vector<int> heard;
    At<Dropdown>("Popup/Content/Dropdown")->ValueChanged.AddUnowned([&](int index) { heard.push_back(index); });
    Tap("Popup/Content/Dropdown");
    // The list came up with that tap, so the player needs a moment to see it.
    RunFor(ViewConfiguration::QuickTapSeconds);
    Tap("Popup/Content/Dropdown/List/Harbour");
    EXPECT_THAT(heard, ElementsAre(1));
    EXPECT_EQ(At<Text>("Popup/Content/Dropdown/Body")->GetText(), "Harbour");
    EXPECT_FALSE(root->Find("Popup/Content/Dropdown/List")->IsActive());
}

TEST_F(ControlsTest, AnInputFieldTakesTypingUntilAPressElsewhere) {
    std::vector<std::string> ended;
    At<InputField>("Popup/Content/InputField")->EditEnded.AddUnowned([&](auto& text) { ended.push_back(text); });
    // No field is being edited yet, so this text goes nowhere.
    Input::TypeText("early");
    Tap("Popup/Content/InputField");
    // The last letter takes two bytes in UTF-8. Backspace has to remove both, or half a character
    // would stay behind "Zo".
    Input::TypeText("Zo\u00EB");
    RunFrames(1);
    Input::PressKey(Key::Backspace);
    RunFrames(1);
    Tap("Play");
    EXPECT_THAT(ended, ElementsAre("Zo"));
}

TEST_F(ControlsTest, TheJoystickFloatsToOneFingerAndKeepsToItsAxes) {
    const Ref<Joystick> joystick = At<Joystick>("Joystick");
    Press({10, 500});
    EXPECT_LT(Distance(CenterOf("Joystick/Base"), Vec2(10, 500)), 0.01f);
    // The finger is now (300, 400) from the base, a distance of 500. The direction is cut to
    // length 1, which gives (0.6, 0.8).
    MoveTo({310, 900});
    EXPECT_LT(Distance(joystick->Direction(), Vec2(0.6f, 0.8f)), 1e-4f);

    // A second finger, down and up again, must neither move the base nor end the first finger's
    // hold.
    Press({530, 500}, 1);
    Release(1);
    joystick->SetAxes(JoystickAxes::Vertical);
    // 32.5 pixels below the base at y 500 gives -0.5, so full deflection takes 65 pixels. The 300
    // pixels sideways are dropped with the horizontal axis.
    MoveTo({310, 467.5f});
    EXPECT_LT(Distance(joystick->Direction(), Vec2(0, -0.5f)), 1e-4f);
    Release();
    EXPECT_FALSE(joystick->IsFingerOnScreen());
    EXPECT_EQ(joystick->Direction(), Vec2(0));
}

TEST_F(ControlsTest, ADragScrollsToTheEdgeInsteadOfClickingAndTheMaskHidesTheRest) {
    const Ref<Object> last = root->Find("Popup/Content/List/Items/Last");
    EXPECT_FALSE(PointerRouter::TapPoint(*last));
    const Vec2 start = CenterOf("Popup/Content/List/Items/Choice");
    Press(start);
    // The finger starts on a toggle, but once it has moved this far the list takes over the press,
    // so the toggle stays off.
    MoveTo(start + Vec2(0, 20));
    MoveTo(start + Vec2(0, 40));
    Release();
    // Lets the list come to rest, after which its last item stands level with its lower edge.
    RunFor(2);
    EXPECT_FALSE(At<Toggle>("Popup/Content/List/Items/Choice")->IsOn());
    EXPECT_TRUE(PointerRouter::TapPoint(*last));
    EXPECT_NEAR(last->Get<Rectangle>()->WorldCorners()[0].y, At("Popup/Content/List")->WorldCorners()[0].y, 0.01f);

    // Takes effect at once: no frame runs before the check.
    At<ScrollView>("Popup/Content/List")->CenterOn(*root->Find("Popup/Content/List/Items/Choice"));
    EXPECT_NEAR(CenterOf("Popup/Content/List/Items/Choice").y, CenterOf("Popup/Content/List").y, 0.01f);
}

}  // namespace
}  // namespace engine
