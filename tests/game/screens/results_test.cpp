/*
 * Plays runs to their end and checks what the end screen shows, pays and saves while ads, the
 * rating popup, upgrades or a full disk come in between. The usual cycle is Boot, which fixes the
 * remote values and the gold multiplier, EndRun, which ends a run with known earnings, and Claim,
 * which takes the pay and returns to the main screen. Balances are compared with multiples of
 * Reward, so they rest on the order of steps in EndRun. Tests of what is kept boot the game again
 * after a kill and compare it with what was there before.
 */
#include "engine/animation/animation_player.h"
#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/input/input.h"
#include "engine/platform/files.h"
#include "engine/platform/paths.h"
#include "engine/platform/screen.h"
#include "engine/platform/url.h"
#include "engine/scene/instantiate.h"
#include "engine/support/full_disk.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/level/level_config_so.h"
#include "game/flow/level/level_loader.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/attribute_holder.h"
#include "game/flow/progress/level_data.h"
#include "game/flow/progress/levels_helper.h"
#include "game/flow/progress/run_reward.h"
#include "game/screens/results/end_window.h"
#include "game/screens/results/final_run_stats.h"
#include "game/screens/results/rate_me_window.h"
#include "game/screens/widgets/currency_display.h"
#include "game/screens/widgets/upgrade_button.h"
#include "game/screens/widgets/upgrade_stat_button.h"
#include "game/support/game_test.h"
#include "game/support/tuning.h"
#include "game/vehicles/car/vehicle.h"
#include "sdk/plugins/stand_ins/settings.h"
#include "store/store.h"
#include "ui/windows/ui_service.h"

using plugins::AdOutcome;
using plugins::StandInSettings;
using plugins::Viewer;

namespace {

/// What `EndRun` earns: 37.5 and 12.5 round to 38 and 12, and their sum times 1.25 rounds to 62.
constexpr int Reward = 62;

class ResultsTest : public GameTest {
protected:
    // Content and remote values are written before BootLevel, so that the booted game finds them.
    // The argument is the inside of a JSON object, without its braces. By default it turns the
    // rating popup off, which would otherwise hold the count back.
    void Boot(std::string_view remoteValues = R"("SHOW_RATE_US": "FALSE")") {
        // The first level of the gold multiplier gives a share that shows in the sums.
        std::string manager = engine::ReadFile(engine::Paths::PackagedContent() / "game/manager.json").value();
        // This must match the packaged file to the letter. If it were not found, find would answer
        // npos and replace would throw. As the first match is the one replaced, the higher levels
        // keep their values.
        const std::string firstMultiplier = R"({ "maxValue": 1, "cost": 0 })";
        manager.replace(manager.find(firstMultiplier), firstMultiplier.size(), R"({ "maxValue": 1.25, "cost": 0 })");
        WriteContent("game/manager.json", manager);
        // In a format string a doubled brace writes a single one, so an empty argument still gives
        // a valid object, {}.
        const std::string file = fmt::format("{{{}}}", remoteValues);
        ASSERT_FALSE(engine::WriteFileAtomically(DataFolder() / "remote_values.json", file));
        BootLevel();
        StandInSettings::Current().interstitial.viewer = Viewer::Skips;
    }

    /// Starts a run and ends it at once, with known earnings.
    void EndRun(EndReason reason) {
        StartRun();
        WaitFor("the run", [] { return Level().HasStarted(); });
        Level().FinishLevel_End(reason);
        // The earnings are set between the first sign of the screen and its being fully shown, so
        // that the count that follows works with them and not with what the short run really
        // earned.
        WaitFor("the end screen", [] { return !EndScreen().IsHidden(); });
        Level().UpdateCounter_Collected(37.5f);
        // With these factors the fuel earns 12.5, and a new record adds nothing, so the total does
        // not depend on how far the car came. UpdateCounter_Fuel has to come after both changes,
        // as it works out the fuel's share from them.
        Tune(*GameManager::Instance->Config(), R"({"fuelToCoin": 12.5, "forNewRecord": 0})");
        Tune(*Level().Config(), R"({"fuelToCoinLevel": 1})");
        Level().UpdateCounter_Fuel();
        WaitFor("the end screen", [] { return IsShown("End"); });
    }

    /// Taps the control, and goes through any ad to the next main screen.
    void Claim(std::string_view control = "Claim") {
        Tap(control);
        WaitFor("the end of the claim", [] { return EndScreen().IsHidden(); });
        AwaitLevel();
    }

    void LoadLevel(int index) {
        LevelLoader::Instance->LoadLevel(index);
        AwaitLevel();
    }

    // Touches a place and not a named control, so the tap lands on whatever lies there and waits
    // for nothing beforehand.
    void TapAt(engine::Vec2 pixel) {
        engine::Input::PressTouch(pixel);
        engine::Input::ReleaseTouch();
        RunFrames(2);
    }

    static UI::Windows::EndWindow& EndScreen() { return *Core::UI()->GetWindow<UI::Windows::EndWindow>(); }
    static UI::RateMeWindow& RatePopup() { return *Core::UI()->GetWindow<UI::RateMeWindow>(); }
    static std::int64_t Balance() { return Core::Store()->GetCurrencyCount(); }
    static int LevelIndex() { return LevelLoader::Instance->GetCurrLevelID(); }
    static std::string TextAt(std::string_view path) { return TextOf(*EndScreen().Owner().Find(path)); }
    static std::string TextOf(engine::Object& object) { return object.GetInChildren<engine::Text>()->GetText(); }
    static AttributeBasic& Fuel() { return *Player().AttHolder()->GetAttribute(AttributeType::Fuel); }
};

using ResultsSlow = ResultsTest;

TEST(RunRewardTest, AddsTheRecordBeforeTheBonusAndSendsMoreCoinsForMoreGold) {
    // The record is multiplied too: (10 + 3 + 100) * 1.5 = 169.5, which rounds to 170. Added after
    // the bonus, it would give 119.5.
    EXPECT_EQ((RunReward{.goldMult = 1.5f, .collectedGold = 10, .fuelGold = 3, .recordGold = 100}.Total()), 170);
    // The pairs sit on both sides of the steps: 1000 already belongs to the middle amount, and
    // 5000 still does.
    for (const auto& [gold, coins] : {std::pair{999.0f, 10}, {1000.0f, 20}, {5000.0f, 20}, {5001.0f, 25}}) {
        EXPECT_EQ(RunReward::GetAmountOfEffect(gold), coins) << gold;
    }
}

TEST_F(ResultsTest, AWinIsCountedPaidOnceAndLeadsOn) {
    Boot();
    // Starting from a known index lets the last check name the level that the win leads to.
    LoadLevel(0);
    EndRun(EndReason::Win);
    // Going back must not close the screen or lose the pay: the offer still has to come.
    Core::RequestBack();
    WaitFor("the offer", [] { return CanTap("Claim"); });
    EXPECT_EQ(TextAt("Head/Strip"), "PASSED");
    EXPECT_EQ(TextAt("Stats/Card/Collected/Value"), "38");
    EXPECT_EQ(TextAt("Stats/Card/Fuel/Value"), "12");
    EXPECT_EQ(TextAt("Stats/Card/Bonus/Value"), "+25%");
    // The video's offer doubles the rounded reward, 2 * 62 = 124. Doubling 62.5 before rounding
    // would give 125.
    EXPECT_EQ(TextAt("Stats/ClaimDouble/Amount"), "124");

    Tap("Claim");
    // Until the screen is gone, every control under Stats is tapped again and again, and the
    // video's collection is called directly. The balance must still end at a single Reward.
    while (!EndScreen().IsHidden()) {
        for (const auto& button : EndScreen().Owner().Find("Stats")->Children())
            TapAt(engine::Vec2(button->Position()));
        // Asked again here because the taps above run frames, in which the screen may have begun
        // to hide.
        if (EndScreen().IsVisible() && !EndScreen().IsHiding()) EndScreen().Collect_Video();
    }
    AwaitLevel();
    EXPECT_EQ(Balance(), Reward);
    EXPECT_EQ(TextOf(Core::UI()->GetWindow("TopHud")->Owner().GetInChildren<UI::CurrencyDisplay>()->Owner()), "62");
    EXPECT_EQ(LevelIndex(), 1);
}

TEST_F(ResultsTest, EveryOtherEndPaysAndReloadsUnderItsOwnTitle) {
    Boot();
    const int level = LevelIndex();
    int runs = 0;
    for (const auto& [reason, title] : {std::pair{EndReason::NoFuel, "OUT OF FUEL"},
                                        {EndReason::PlayerDestroyedByCar, "CAR DESTROYED"},
                                        {EndReason::FinishLap, "TRY AGAIN"}}) {
        EndRun(reason);
        EXPECT_EQ(TextAt("Head/Strip"), title);
        // The screen has only just come up, so the count still stands at 0, although 38 is what it
        // will reach.
        EXPECT_EQ(TextAt("Stats/Card/Collected/Value"), "0");
        Claim();
        // Each of these ends pays the same as a win, so the balance goes 62, 124, 186, while the
        // level stays the same.
        EXPECT_EQ(Balance(), ++runs * Reward);
        EXPECT_EQ(LevelIndex(), level);
    }
}

TEST_F(ResultsTest, ATapSkipsTheCountAndTheOfferFollowsTheVideo) {
    Boot();
    EndRun(EndReason::Win);
    // Half a second in, the count is still running and there is nothing to claim. A tap on the
    // middle of the screen, away from any named control, brings it to its end.
    RunFor(0.5);
    EXPECT_FALSE(CanTap("ClaimDouble"));
    TapAt(engine::Vec2(engine::Screen::Size()) / 2.0f);
    EXPECT_EQ(TextAt("Stats/Card/Collected/Value"), "38");
    EXPECT_TRUE(CanTap("ClaimDouble"));
    // The doubled claim comes first, and the plain one follows some time later.
    EXPECT_FALSE(CanTap("Claim"));

    // With the video used up and none to follow, the next screen offers the plain claim alone.
    StandInSettings::Current().rewarded = {.viewer = Viewer::Watches, .loadDelay = 25};
    // This uses up the loaded video. The next one takes so long to load that the following end
    // screen makes its offer without it.
    Claim("ClaimDouble");
    EndRun(EndReason::NoFuel);
    WaitFor("the offer", [] { return CanTap("Claim"); });
    EXPECT_FALSE(CanTap("ClaimDouble"));
    // When the video arrives while the screen is still up, the doubled claim comes back beside the
    // plain one.
    WaitFor("the video's return", [] { return CanTap("ClaimDouble") && CanTap("Claim"); });
}

TEST_F(ResultsTest, APopupThatStoppedTheGameMakesWayForTheScreen) {
    Boot();
    StartRun();
    Level().FinishLevel_End(EndReason::NoFuel);
    // The popup opens after the run has ended but before the end screen is up. Reaching the offer
    // shows that it does not hold up the way there.
    Core::UI()->ShowWindow("Settings");
    WaitFor("the offer", [] { return CanTap("Claim"); });
    EXPECT_FALSE(IsShown("Settings"));
}

TEST_F(ResultsTest, APopupLeftUnderTheScreenClosesAndLetsTheCountGoOn) {
    Boot();
    StartRun();
    Level().FinishLevel_End(EndReason::NoFuel);
    WaitFor("the screen", [] { return IsShown("End"); });
    // A race of taps can leave the popup up, but under the screen.
    Core::UI()->GetWindow("Settings")->ShowWithoutTransition();
    RunFrames(1);
    // The click is handed to the end screen itself, as if a tap had landed on it beside the popup.
    // It has to bring the focus back to that screen, which the next line checks.
    dynamic_cast<engine::PointerHandler&>(*Core::UI()->GetWindow("End")).OnClick({});
    ASSERT_EQ(Core::UI()->GetCurrentFocusedWindow(), Core::UI()->GetWindow("End"));
    WaitFor("the offer", [] { return CanTap("Claim"); });
    EXPECT_FALSE(IsShown("Settings"));
}

// One way for a video to go: outcome says whether it shows at all, viewer what is done with it,
// and earnsReward what the tests then expect.
struct AdCase {
    const char* name;
    AdOutcome outcome;
    Viewer viewer;
    bool earnsReward;
};

class ResultsAdTest : public ResultsTest, public testing::WithParamInterface<AdCase> {
protected:
    // The ads are set after Boot, because Boot chooses a viewer for the interstitial itself. Both
    // kinds of ad get the same behaviour, so each case also covers an interstitial that goes the
    // same way.
    void BootWithAds() {
        Boot(R"("SHOW_RATE_US": "FALSE", "INTERSTITIALS_MIN_TIME": "0")");
        StandInSettings& settings = StandInSettings::Current();
        settings.interstitial = settings.rewarded = {.outcome = GetParam().outcome, .viewer = GetParam().viewer};
    }
};

TEST_P(ResultsAdTest, OnlyAWatchedVideoDoublesTheReward) {
    BootWithAds();
    const auto progress = Levels::LevelsHelper::Instance().GetLevelData();
    EndRun(EndReason::NoFuel);
    Claim("ClaimDouble");
    // A video that is skipped, clicked away or not shown still pays the plain 62, and the level's
    // reward is then not marked as taken.
    EXPECT_EQ(Balance(), GetParam().earnsReward ? 2 * Reward : Reward);
    EXPECT_EQ(progress->IsRewardTaken(), GetParam().earnsReward);

    // Emptying the store measures the second run alone: after a doubled claim, the plain one must
    // pay a single Reward again.
    Core::Store()->SetCurrencyCount(0);
    EndRun(EndReason::NoFuel);
    Claim();
    EXPECT_EQ(Balance(), Reward);
}

TEST_P(ResultsAdTest, OnlyAWatchedVideoGivesTheFreeUpgradeAndOnlyOnce) {
    BootWithAds();
    EndRun(EndReason::NoFuel);
    Claim();
    // Without gold, a video is the one way left to an upgrade.
    Core::Store()->SetCurrencyCount(0);
    RunFor(2);
    Tap("UpgradeFuel");
    RunFor(10);
    // The level starts at 1, so 2 means that exactly one upgrade was given.
    EXPECT_EQ(Fuel().GetCurrLevel(), GetParam().earnsReward ? 2 : 1);
    // The offer is spent however the video went: the button stays shut, and the player can go on
    // to play.
    EXPECT_FALSE(CanTap("UpgradeFuel"));
    EXPECT_TRUE(CanTap("Play"));
    EXPECT_EQ(Balance(), 0);
}

// The empty prefix keeps the suite's plain name, and the lambda names each instance after its
// case, such as Watched. The case Failed has a viewer who would watch, so it is the outcome alone
// that withholds the reward.
INSTANTIATE_TEST_SUITE_P(, ResultsAdTest,
                         testing::Values(AdCase{"Watched", AdOutcome::Shows, Viewer::Watches, true},
                                         AdCase{"Skipped", AdOutcome::Shows, Viewer::Skips, false},
                                         AdCase{"Clicked", AdOutcome::Shows, Viewer::Clicks, false},
                                         AdCase{"Failed", AdOutcome::FailsToShow, Viewer::Watches, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ResultsTest, AnUpgradeIsAdvisedPaidForSavedAndGoesToThePresentCar) {
    Boot();
    EndRun(EndReason::NoFuel);
    Claim();
    RunFor(2);
    // A button counts as advised while its animation plays. The name must be that of an upgrade
    // button on the main screen, as the search result is used without a check.
    const auto isAdvised = [](std::string_view name) {
        const auto buttons = Core::UI()->GetWindow("General")->Owner().GetAllInChildren<UpgradeStatButton>();
        const auto button = std::ranges::find(buttons, name, [](const auto& each) { return each->Name(); });
        return (*button)->Get<engine::AnimationPlayer>()->IsPlaying();
    };
    EXPECT_TRUE(isAdvised("UpgradeFuel"));
    EXPECT_FALSE(isAdvised("UpgradeHealth"));

    // A new car takes the place of the one that was there when the buttons came up, and the
    // upgrade has to reach this one.
    Level().RespawnPlayer();
    RunFor(0.5);
    const float tank = Fuel().GetCurrMaxValue();
    // One gold more than the price: a rest of exactly 1 shows that the full cost was taken once,
    // and the same rest after the kill shows that the payment was saved with the upgrade.
    Core::Store()->SetCurrencyCount(Fuel().GetUpgradeCost() + 1);
    RunFor(1);

    Tap("UpgradeFuel");
    EXPECT_EQ(Balance(), 1);
    // The fuel now lies above the old maximum, so the upgrade filled the tank as well as enlarging
    // it.
    EXPECT_GT(Fuel().GetCurrValue(), tank);
    BootGameAfterKill();
    EXPECT_EQ(Fuel().GetCurrLevel(), 2);
    EXPECT_EQ(Balance(), 1);
}

TEST_F(ResultsTest, AGarageUpgradeLightsAMarkForEachLevelThatWasPaidFor) {
    Boot();
    const auto row = engine::Instantiate(engine::Assets::LoadTemplate("ui/widgets/garage_upgrade"));
    const auto button = row->Get<Levels::UI::UpgradeButton>();
    button->Initialize(&Player());
    // The button was set up with the player of the level before. The presses below must act on the
    // car that this load brings.
    LoadLevel(LevelIndex());
    Core::Store()->SetCurrencyCount(Fuel().GetUpgradeCost());
    // The gold covers one upgrade. The second press finds nothing to pay with and must change
    // neither the level nor the balance.
    button->OnUpgradePressed();
    button->OnUpgradePressed();
    EXPECT_EQ(Fuel().GetCurrLevel(), 2);
    EXPECT_EQ(Balance(), 0);
    EXPECT_TRUE(row->Find("Marks/2/Lit")->Get<engine::Graphic>()->IsEnabled());
    EXPECT_FALSE(row->Find("Marks/3/Lit")->Get<engine::Graphic>()->IsEnabled());
}

TEST_F(ResultsTest, RateUsHoldsTheCountBackAndAsksUntilRated) {
    std::vector<std::string> opened;
    // The comma operator first records the address and then answers true. The lambda holds the
    // list by reference, so the opener must be taken off before the test returns.
    engine::SetUrlOpener([&](const std::string& url) { return opened.push_back(url), true; });
    // A win may ask at once, while a lost run asks from the second game on: the popup stays away
    // after the first loss below and comes after the second.
    Boot(R"("RATE_US_SUCCESS": "TRUE", "RATE_US_SHOW_AFTER_X_GAMES": "2")");
    EndRun(EndReason::NoFuel);
    EXPECT_TRUE(RatePopup().IsHidden());
    Claim();

    EndRun(EndReason::NoFuel);
    RunFor(8);
    // Eight seconds would be enough for the count to run, yet it stands at 0 because it waits for
    // an answer to the popup.
    EXPECT_EQ(TextAt("Stats/Card/Collected/Value"), "0");
    // Later puts the question off, so the win below asks again. Rate opens one address and settles
    // it, and CheckIf_ShowRateUs then answers false even for a win.
    Tap("Later");
    Claim();
    EXPECT_TRUE(opened.empty());

    EndRun(EndReason::Win);
    Tap("Rate");
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(RatePopup().CheckIf_ShowRateUs(true));
    Claim();
    // The popup delays the pay but costs nothing: three runs give three rewards.
    EXPECT_EQ(Balance(), 3 * Reward);

    // Forgetting the rating first makes sure that the refusal below comes from the level and not
    // from an earlier answer.
    RatePopup().Reset();
    LoadLevel(0);
    EXPECT_FALSE(RatePopup().CheckIf_ShowRateUs(true)) << "on another level";
    engine::SetUrlOpener({});
}

TEST_F(ResultsTest, TheRewardOfAScreenThatRateUsHoldsBackIsPaidAfterAKill) {
    Boot(R"("RATE_US_SUCCESS": "TRUE")");
    StartRun();
    WaitFor("the run", [] { return Level().HasStarted(); });
    Level().UpdateCounter_Collected(40);
    Level().FinishLevel_End(EndReason::Win);
    WaitFor("the rate-us popup", [] { return !RatePopup().IsHidden(); });
    EXPECT_EQ(TextAt("Stats/Card/Collected/Value"), "0");
    // EndRun is not used here, so the earnings are not the known ones, and the expected sum is
    // taken from the run itself. If it were 0, the last check would pass without any payment.
    const float reward = RunReward::OfLastRun().Total();
    ASSERT_GT(reward, 0);

    // Nobody claimed the reward, so the gold can only come from what was saved before the kill.
    BootGameAfterKill();
    EXPECT_EQ(Balance(), reward);
}

TEST_F(ResultsSlow, RateUsGoesByTheRemoteValues) {
    struct Case {
        const char* values;
        bool afterWin;
        bool afterLoss;
    };
    // Case counts in the flags: "FALSE" turns the popup off but "false" does not, and "TRUE" lets
    // a win ask but "true" does not. A number of 0 lets a loss ask at once, unless the popup is
    // off. With an unreadable number, or one beyond 16 bits, a loss does not ask.
    for (const Case& each :
         {Case{"", false, false},
          {R"("SHOW_RATE_US": "FALSE", "RATE_US_SHOW_AFTER_X_GAMES": "0")", false, false},
          {R"("SHOW_RATE_US": "false", "RATE_US_SUCCESS": "TRUE", "RATE_US_SHOW_AFTER_X_GAMES": "soon")", true, false},
          {R"("RATE_US_SUCCESS": "true", "RATE_US_SHOW_AFTER_X_GAMES": "0")", false, true},
          {R"("RATE_US_SUCCESS": "TRUE", "RATE_US_SHOW_AFTER_X_GAMES": "-70000")", true, false}}) {
        Boot(each.values);
        EXPECT_EQ(RatePopup().CheckIf_ShowRateUs(true), each.afterWin) << each.values;
        EXPECT_EQ(RatePopup().CheckIf_ShowRateUs(false), each.afterLoss) << each.values;
    }
    // What is no 16-bit number was named on its way.
    EXPECT_THAT(log.TakeErrors(),
                testing::ElementsAre(testing::HasSubstr(R"(RATE_US_SHOW_AFTER_X_GAMES is "soon", which is no number)"),
                                     testing::HasSubstr(R"(RATE_US_SHOW_AFTER_X_GAMES is "-70000")")));
}

/// What the screens show of the player's progress.
struct Progress {
    std::int64_t balance = 0;
    int level = 0;
    int fuelUpgrade = 0;

    // Compares all three values, so a boot that restores the balance but not the level or the
    // upgrade is noticed.
    bool operator==(const Progress&) const = default;
};

class FullDiskSlow : public ResultsTest {
protected:
    /// Plays a run, claims it, and buys an upgrade when the gold pays for one. Answers what the screens show then.
    Progress PlayRun() {
        EndRun(EndReason::Win);
        Claim();
        if (Balance() >= Fuel().GetUpgradeCost()) {
            Tap("UpgradeFuel");
            // The answer is read from the top bar, which must first have caught up with the store
            // after the purchase.
            WaitFor("the upgrade", [] { return TopHudBalance() == Balance(); });
        }
        // The balance comes from the label and not from the store, because the tests ask whether
        // what the player saw was kept.
        return {TopHudBalance(), LevelIndex(), Fuel().GetCurrLevel()};
    }

    static std::int64_t TopHudBalance() {
        return std::stoll(
            TextOf(Core::UI()->GetWindow("TopHud")->Owner().GetInChildren<UI::CurrencyDisplay>()->Owner()));
    }

    /// The line of the top bar, or nothing when it is hidden.
    static std::string SaveNotice() {
        // A pill whose parent is hidden counts as hidden too, which is more than IsActive would
        // tell.
        const auto pill = Core::UI()->GetWindow("TopHud")->Owner().Find("Bar/SaveNotice/Pill");
        return pill->IsActiveInHierarchy() ? TextOf(*pill) : std::string();
    }
};

// Ten runs, the middle ones on a disk that refuses every write: the player is told at the first failed save, and the
// first save that gets through keeps all that was earned in between.
TEST_F(FullDiskSlow, IsToldOfAtOnceAndTheNextSaveKeepsEverything) {
    Boot();
    LoadLevel(0);
    std::optional<FullDisk> disk;
    Progress shown;
    std::vector<bool> isTold;
    for (int run = 0; run < 10; ++run) {
        // The disk is full for as long as the object exists, so runs 3 to 6 cannot save, and run 7
        // is the first that can.
        if (run == 3) disk.emplace();
        if (run == 7) disk.reset();
        shown = PlayRun();
        isTold.push_back(!SaveNotice().empty());
    }
    EXPECT_THAT(isTold, testing::ElementsAre(false, false, false, true, true, true, true, false, false, false));
    // Makes sure that an upgrade was bought along the way, so that the comparison after the kill
    // covers one.
    EXPECT_GE(shown.fuelUpgrade, 2);
    // The failed saves log errors, which are expected here and are taken out of the log.
    log.TakeErrors();

    BootGameAfterKill();
    EXPECT_EQ((Progress{Balance(), LevelIndex(), Fuel().GetCurrLevel()}), shown);
    EXPECT_EQ(SaveNotice(), "");
}

// When the disk stays full, what was kept is what the screens showed before the first failed save, of which the player
// was told.
TEST_F(FullDiskSlow, KeepsWhatWasShownBeforeTheFirstFailedSave) {
    Boot();
    LoadLevel(0);
    const Progress kept = PlayRun();
    std::vector<std::string> notices;
    {
        // The disk is full until the end of this block, so it has room again when the game boots
        // below, but no run is played in between.
        const FullDisk disk;
        for (int run = 0; run < 3; ++run) {
            // Each run has to move the screens away from what was kept, or the comparison at the
            // end would prove nothing.
            EXPECT_NE(PlayRun(), kept);
            notices.push_back(SaveNotice());
        }
    }
    EXPECT_THAT(notices, testing::Each(testing::Ne("")));
    log.TakeErrors();

    BootGameAfterKill();
    // The three later runs are lost as a whole: balance, level and upgrade all go back to the same
    // moment, and none of them is newer than the others.
    EXPECT_EQ((Progress{Balance(), LevelIndex(), Fuel().GetCurrLevel()}), kept);
}

}  // namespace
