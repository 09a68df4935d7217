/*
 * Drives the speech bubble, the two-sided conversations, the advert notice, the developer panel
 * and the notifications through the running game. The tests start them by direct calls or taps and
 * then wait, within short limits, for what is to be seen on the screen. Lines that must not end by
 * themselves get a duration of 60 seconds, far beyond those limits. Conversation tests run twice,
 * once on the panel and once on the window, through their shared interface.
 */
#include "core/config/config.h"
#include "engine/canvas/text/text.h"
#include "engine/runtime/application.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/level/level_loader.h"
#include "game/screens/dialogs/full_screen_dialogs.h"
#include "game/screens/dialogs/panel_dialog.h"
#include "game/screens/extras/advert_window.h"
#include "game/screens/extras/notification_service.h"
#include "game/screens/windows/tutorial_window.h"
#include "game/support/game_test.h"
#include "game/vehicles/car/vehicle.h"
#include "sdk/plugins/stand_ins/settings.h"
#include "sdk/services/remote/remote_config_service.h"
#include "ui/windows/ui_service.h"

namespace {

using engine::Time;

// The path starts below the HUD manager's own object and must exist, as the result is
// dereferenced.
engine::Object& InHub(std::string_view path) {
    return *HUDManager::Instance->Owner().Find(path);
}

class SpeechTest : public GameTest {
protected:
    static PanelDialog& Bubble() { return *HUDManager::Instance->PanelDialog().As<PanelDialog>(); }
    static engine::Object& Shape() { return InHub("Backdrop/Speech/Bubble"); }
    // The text alone is not enough, as a hidden bubble may still hold its last line.
    static bool Says(std::string_view text) {
        return Shape().IsActive() && Shape().GetInChildren<engine::Text>()->GetText() == text;
    }
    static DialogPart Line(std::string text, SideType side = SideType::left, float duration = 0.5f) {
        return {.enterAnimSide = side, .duration = duration, .text = std::move(text)};
    }
    static bool HasNormalSpeed() { return Time::Scale() == GameManager::Instance->TimeScaleInit(); }

    void AwaitLine(std::string_view text) {
        WaitFor(
            text, [&] { return Says(text); }, 5);
    }
    // Waits for the flag and the shape together, so a pause between two lines does not pass for
    // the end.
    void AwaitSilence() {
        WaitFor(
            "silence", [] { return !Bubble().IsDuringDialog() && !Shape().IsActive(); }, 5);
    }
};

TEST_F(SpeechTest, LinesFromEverySideComeInTurnAndLeave) {
    BootLevel();
    // Only the third line has four rows, so it alone should make the bubble taller.
    std::vector lines{Line("left"), Line("up", SideType::up), Line("1\n2\n3\n4", SideType::right),
                      Line("none", SideType::none)};
    lines[1].useTutorialObj = true;
    lines[1].tutorialObjID = UI::Windows::TutorialWindow::GarageHint;
    const float height = Shape().Get<engine::Rectangle>()->Size().y;
    Bubble().ShowDialogList(lines, 0.1f, false);
    for (const DialogPart& line : lines) {
        AwaitLine(line.text);
        EXPECT_TRUE(Bubble().IsDuringDialog());
        // The loop goes by reference, so comparing addresses picks out the third line.
        EXPECT_EQ(Shape().Get<engine::Rectangle>()->Size().y > height, &line == &lines[2]);
    }
    AwaitSilence();
    EXPECT_TRUE(HUDManager::Instance->PanelTutorial()->IsObjectEnabled(lines[1].tutorialObjID));
}

TEST_F(SpeechTest, AListGivesWayToANewOneToAForcedHideAndToALevelLoad) {
    BootLevel();
    // A line of 60 seconds cannot run out here, so whatever ends it is the call under test.
    Bubble().ShowDialogList({Line("old", SideType::right, 60)}, 0, true);
    RunFor(1.1);
    Bubble().ShowDialogList({Line("new", SideType::left, 60)}, 0, false);
    // The new list does not replace the text at once; the old line is still up right after the
    // call.
    EXPECT_TRUE(Says("old"));
    AwaitLine("new");
    EXPECT_FALSE(HasNormalSpeed());

    Bubble().HideDialogForce(true);
    AwaitSilence();
    // The speed may take a moment to return after the bubble has gone, so it has a wait of its
    // own.
    WaitFor("the normal speed", HasNormalSpeed, 2);

    Bubble().ShowDialogList({Line("last", SideType::left, 60)}, 0, true);
    RunFor(1.1);
    EXPECT_TRUE(Says("last"));
    // The reload comes in the middle of a line and must clear both the bubble and the changed
    // speed.
    LevelLoader::Instance->ReloadLevel();
    AwaitLevel();
    AwaitSilence();
    EXPECT_TRUE(HasNormalSpeed());
}

TEST_F(SpeechTest, ATriggerIsSmallAfterItsFirstShowingAndWearsOut) {
    BootLevel(R"({"template": "levels/kit/speech", "with": {"id": 7, "distance": 40, "text": "Hello"}})");
    const auto counter = Core::Data()->GetProperty<int>("7_TriggerShowDialog", 0);
    // The key starts with the trigger's id, 7. A count of 100 means this is not the first showing,
    // hence the scale of 0.7, and the showing that brings it to 101 is the last.
    counter->SetValue(100);
    StartRun();
    AwaitLine("Hello");
    EXPECT_FLOAT_EQ(Shape().LocalScale().x, 0.7f);
    EXPECT_EQ(counter->Value(), 101);

    LevelLoader::Instance->ReloadLevel();
    AwaitLevel();
    StartRun();
    RunFor(2);
    // Had the trigger spoken again after the reload, the count would be 102.
    EXPECT_EQ(counter->Value(), 101);
}

/// The parameter says whether the window is tested, or the panel.
class ConversationTest : public GameTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        BootLevel();
        stage = GetParam() ? &Core::UI()->GetWindow("Dialog")->Owner() : &InHub("DialogPanel");
        // Counts the ends over the whole test, so a second notice for one conversation shows up as
        // well.
        Talk().NotifyOnEnd([this] { ++endCount; });
    }

    Conversation& Talk() const { return *stage->Get<Conversation>(); }

    void Begin(float readingTime) {
        // Clears both sides, so that a text left by an earlier conversation is not taken for a
        // line of this one.
        for (const SideType side : {SideType::left, SideType::right}) Talk().ShowText(side, "");
        // Each script has a file of its own, since an asset is loaded only once.
        const std::string path = fmt::format("dialogs/test{}", ++scripts);
        // The reading time fills all three places marked with 0, and doubled braces become single
        // ones. The second face is neither of the two persons named, and its line is expected on
        // the left.
        WriteContent(path + ".json", fmt::format(R"({{"personOnRight": "T", "personOnLeft": "B", "dialog": [
            {{"faceType": "T", "text": "one", "delay_ToRead": {0}}},
            {{"faceType": "Skid", "text": "two", "delay_ToRead": {0}}},
            {{"faceType": "T", "text": "three", "delay_ToRead": {0}}}]}})",
                                                 readingTime));
        const auto script = engine::Assets::Load<FullScreenDialogSO>(path);
        // The stage has either the panel or the window, and the one found is given the script.
        if (const auto panel = stage->Get<PanelFullScreenDialog>()) return panel->Init(script);
        stage->Get<UI::Windows::DialogWindow>()->Init(script, true);
    }

    void AwaitLine(const std::string& side, std::string_view text) {
        const auto area = stage->Find(side + "/TextArea");
        WaitFor(
            text, [&] { return area->GetInChildren<engine::Text>()->GetText() == text; }, 3);
        // The text is set before the area has finished opening, so the scale is checked a little
        // later.
        RunFor(0.4);
        EXPECT_NEAR(area->LocalScale().x, 1, 0.01);
    }

    void AwaitEnd() {
        WaitFor(
            "the end", [this] { return !stage->IsActive(); }, 3);
        // Two more frames give a repeated end notice the chance to be counted.
        RunFrames(2);
    }

    engine::Ref<engine::Object> stage;
    int endCount = 0;
    int scripts = 0;
};

TEST_P(ConversationTest, LinesOpenOnTheirSidesInOrder) {
    Begin(0.5f);
    AwaitLine("Right", "one");
    EXPECT_EQ(CanTap("Skip"), !GetParam()) << "The window's intro cannot be skipped on a level's first start.";
    AwaitLine("Left", "two");
    AwaitLine("Right", "three");
    AwaitEnd();
    EXPECT_EQ(endCount, 1);
}

TEST_P(ConversationTest, SkippingAllDuringALineSkipLeavesLaterLinesSkippable) {
    Begin(60);
    AwaitLine("Right", "one");
    // The second call falls into the skip begun by the first. It must neither swallow the next
    // line nor block its skipping.
    Talk().SkipDialog();
    Talk().SkipDialog();
    AwaitLine("Left", "two");
    Talk().SkipDialog();
    // Skipping everything is asked for twice, and during a skip, yet the end may be reported only
    // once.
    Talk().SkipButton();
    Talk().SkipButton();
    AwaitEnd();
    EXPECT_EQ(endCount, 1);

    // A second conversation on the same stage must not inherit the skipping of the first.
    Begin(60);
    AwaitLine("Right", "one");
    Tap("Next");
    AwaitLine("Left", "two");
    Tap("Next");
    AwaitLine("Right", "three");
}

// False gives the panel and true the window.
INSTANTIATE_TEST_SUITE_P(PanelAndWindow, ConversationTest, testing::Bool());

using ExtrasTest = GameTest;

TEST_F(ExtrasTest, TheAdvertNoticeComesInFullyBeforeItLeaves) {
    BootLevel();
    const auto notice = Core::UI()->GetWindow<UI::AdvertWindow>();
    // A hide with nothing to hide must not linger and end the next showing.
    notice->Hide();
    notice->ShowWithoutTransition();
    RunFor(1);
    ASSERT_TRUE(notice->IsOnScreen());
    Tap("Close");
    WaitFor(
        "the notice to hide", [&] { return notice->IsHidden(); }, 2);

    notice->ShowWithoutTransition();
    // Asked to hide while still coming in, the notice must first arrive, so it is still there
    // after 0.45 seconds.
    notice->Hide();
    RunFor(0.45);
    EXPECT_TRUE(notice->IsOnScreen());
    WaitFor(
        "the notice to hide again", [&] { return notice->IsHidden(); }, 2);
    EXPECT_FALSE(notice->IsOnScreen());
}

TEST_F(ExtrasTest, TheDeveloperPanelIsOffUntilActivatedAndThenStartsAndHeals) {
    BootLevel();
    EXPECT_FALSE(CanTap("PlayerHealUp"));
    InHub("DeveloperPanel").SetActive(true);
    Tap("StartLevel");
    WaitFor(
        "the run", [] { return Player().IsDriving(); }, 3);

    // Without some damage first, the check after healing would prove nothing.
    Player().TakeDamage(30);
    ASSERT_LT(Player().GetHP(), Player().GetMaxHP());
    Tap("PlayerHealUp");
    EXPECT_EQ(Player().GetHP(), Player().GetMaxHP());
    Tap("Fold");
    EXPECT_FALSE(CanTap("PlayerHealUp"));
}

TEST_F(ExtrasTest, NotificationsAreCancelledAndTheirHoursSetRemotely) {
    using namespace Notifications;
    BootLevel();
    auto& device = plugins::StandInSettings::Current().device;
    for (const bool isPaused : {true, false}) {
        // Filled anew in each round, so pausing and resuming are each shown to clear both counts.
        device.scheduledNotifications = device.displayedNotifications = 2;
        engine::Application::Current().SetPaused(isPaused);
        EXPECT_EQ(device.scheduledNotifications + device.displayedNotifications, 0);
    }

    // Fetched once before the remote values arrive, so the checks show that this same object is
    // updated.
    const auto node = Core::Config()->GetDeserializedPropertyTree<NotificationsConfig>(NotificationsConfig::ConfigKey);
    // Each value is judged by itself: the unreadable morning hour is refused, and the night hour
    // beside it still becomes 21.
    Halvenir::Firebase::IRemoteValueSource::RemoteConfigLoadingSucceeded.Raise(
        {{"NOTIFICATIONS_MORNING_HOUR", "early"}, {"NOTIFICATIONS_NIGHT_HOUR", "21"}});
    EXPECT_EQ(node->MorningHour(), 10) << "The configured hour stays.";
    EXPECT_EQ(node->NightHour(), 21);
    ExpectError(R"(The remote value NOTIFICATIONS_MORNING_HOUR is "early", which is no number; it is not used.)");
    Halvenir::Firebase::IRemoteValueSource::RemoteConfigLoadingSucceeded.Raise(
        {{"NOTIFICATIONS_MORNING_HOUR", "7"}, {"NOTIFICATIONS_NIGHT_HOUR", "25"}});
    EXPECT_EQ(node->MorningHour(), 7);
    // An hour of 25 is out of range, so the 21 from the first round stays.
    EXPECT_EQ(node->NightHour(), 21);
    ExpectError("The remote value NOTIFICATIONS_NIGHT_HOUR is 25, which is not from 0 to 23");

    const auto service = Core::GetService<NotificationService>();
    EXPECT_TRUE(service->RegisteredNotifications().empty());
    for (const auto& tracker : node->Trackers()) tracker->RegisterNotifications(*service);
    // Stops the test if nothing was registered, since the next line reads the first entry.
    ASSERT_EQ(service->RegisteredNotifications().size(), 1u);
    EXPECT_TRUE(service->RegisteredNotifications().begin()->second.starts_with("Your car"));
}

}  // namespace
