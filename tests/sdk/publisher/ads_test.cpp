#include "engine/canvas/view_configuration.h"
#include "engine/reflection/scoped_types.h"
#include "engine/scene/scenes.h"
#include "sdk/crosspromo/ad_source.h"
#include "sdk/publisher/ads/mediation_provider.h"
#include "sdk/publisher/qnsdk.h"
#include "sdk/publisher/support/publisher_test.h"
#include "sdk/services/remote/remote_config_service.h"

namespace {

using namespace Halvenir::CrossPromo;
using namespace Tarvex::Quenly;
using namespace testing;
using plugins::AdOutcome;
using plugins::Viewer;

/// Shows at once, and stays until the test ends it.
struct Campaign : IRewardedAd {
    void Show() override {
        // The flag is set before the event, so a listener already finds the campaign showing.
        isShowing = true;
        Shown.Raise();
    }
    void Click() override { Clicked.Raise(); }
    void Hide() override {
        isShowing = false;
        // Raised on each call, even if the campaign is already hidden; the test of the single
        // outcome hides one twice for this.
        Hidden.Raise();
    }
    // Ends the showing without raising `Hidden`, so a campaign that is merely thrown away reports
    // no end of its own.
    void Destroy() override { isShowing = false; }
    void Impress() override {}
    // With the reward granted, a rewarded campaign that is hidden ends in "VideoSuccess".
    bool GrantReward() const override { return true; }

    bool isShowing = false;
};

struct Campaigns : Halvenir::CoreService, IAdSource {
    static void Describe(engine::Type<Campaigns>& type) { type.Base<CoreService>(); }

    // Makes a new campaign at each call, whatever the unit, and keeps it in `made`. The length of
    // `made` therefore tells how often one was handed out.
    std::shared_ptr<IAd> GetAd(AdUnit) override {
        return hasCampaigns ? made.emplace_back(std::make_shared<Campaign>()) : nullptr;
    }

    // Gives the first showing campaign in the order they were made, or null. It does not tell
    // units apart, so a banner that is up hides a full-screen campaign made after it.
    std::shared_ptr<Campaign> Showing() const {
        const auto found = std::ranges::find(made, true, &Campaign::isShowing);
        return found == made.end() ? nullptr : *found;
    }

    std::vector<std::shared_ptr<Campaign>> made;
    // False until `StartCampaigns` has started the ads, so requests made during the start get
    // null.
    bool hasCampaigns = false;
};

class AdsTest : public PublisherTest {};

class CrossPromotionTest : public PublisherTest {
protected:
    CrossPromotionTest() { testTypes.Add<Campaigns>("Campaigns"); }
    // The services end before their types are forgotten.
    ~CrossPromotionTest() override { Stop(); }

    Campaigns& StartCampaigns(std::string_view remoteValues) {
        // The remote values must be written before the start that reads them, and the service can
        // be fetched only after it. Each start calls for a new reference, which is why the loops
        // below take one in every round.
        WriteRemoteValues(remoteValues);
        StartAds();
        Campaigns& campaigns = *Core::GetService<Campaigns>();
        campaigns.hasCampaigns = true;
        return campaigns;
    }

private:
    /// Discovery starts every registered service, so the fake campaigns are there for these tests alone.
    engine::ScopedTypes testTypes;
};

TEST_F(AdsTest, AVideoPaysOnlyWhenWatchedToItsEnd) {
    StartAds();
    QNSDK::ShowRewarded("EARLY");
    // Game time has to stand still while the video covers the game, although `RunFor` goes on for
    // two seconds.
    const double heldAt = engine::Time::Now();
    RunFor(2);
    EXPECT_TRUE(QNSDK::IsRewardedShowed());
    EXPECT_EQ(engine::Time::Now(), heldAt);
    // Closed after 2 s, the video is cancelled; the second one below is left for 3.2 s and pays.
    Tap("AdClose");
    RunFor(1);
    EXPECT_THAT(TakeAdEvents(), ElementsAre("VideoDisplay", "VideoCancel"));

    QNSDK::ShowRewarded("WHOLE");
    RunFor(3.2);
    Tap("AdClose");
    RunFor(1);
    EXPECT_THAT(TakeAdEvents(), ElementsAre("VideoDisplay", "VideoSuccess"));
    EXPECT_THAT(Events(), IsSupersetOf<Matcher<std::string>>(
                              {R"(ad {"ad_type":"rewarded","ad_location":"WHOLE"})",
                               R"(ad_video {"ad_location":"WHOLE"})", R"(ad_fill {"ad_type":"rewarded"})",
                               AllOf(StartsWith("ad_impression"), HasSubstr(R"("ad_format":"WHOLE")"))}));
    // Both videos bring revenue, also the one that was closed early and gave no reward.
    EXPECT_THAT(Events("attribution"), Contains(StartsWith("ad_revenue {")).Times(2));
}

TEST_F(AdsTest, ALateRewardCountsForHalfASecondAndNeverForTheNextVideo) {
    StartAds();
    // With game time stopped, the wait for a late reward can end only if it is counted in real
    // time.
    engine::Time::SetScale(0);
    // A reward 0.3 s late is inside the half second and counts; one 0.6 s late does not. The
    // skipped video comes last to show that the reward left over from the row before is not
    // credited to it.
    for (const auto& [viewer, delay, outcome] : {std::tuple{Viewer::Watches, 0.3f, "VideoSuccess"},
                                                 {Viewer::Watches, 0.6f, "VideoCancel"},
                                                 {Viewer::Skips, 0.0f, "VideoCancel"}}) {
        StandIns().rewarded.viewer = viewer;
        StandIns().rewarded.rewardDelay = delay;
        QNSDK::ShowRewarded("ANY");
        RunFor(5);
        EXPECT_THAT(TakeAdEvents(), ElementsAre("VideoDisplay", outcome)) << delay;
    }
}

TEST_F(AdsTest, FailedLoadsAreRetriedLaterAndLater) {
    StartAds();
    std::vector<double> loads;
    engine::Scenes::FindFirst<AppLovinProvider>()->GetVideoRequestEvent.AddUnowned(
        [&] { loads.push_back(engine::Time::RealNow()); });
    StandIns().rewarded.outcome = AdOutcome::NoFill;
    QNSDK::ShowRewarded("ANY");
    // Each wait is about 1.41 times the one before: 1.41, 2 and 2.83 s add up to 6.24 s, so four
    // loads fit into 7 s. The next wait, of about 4 s, ends after that.
    RunFor(7);
    ASSERT_THAT(loads, SizeIs(4));
    EXPECT_NEAR(loads[1] - loads[0], 1.41, 0.05);
    EXPECT_NEAR(loads[2] - loads[1], 2.0, 0.05);
    EXPECT_NEAR(loads[3] - loads[2], 2.83, 0.05);

    StandIns().rewarded.outcome = AdOutcome::Shows;
    // The fifth load falls at about 10.24 s and this runs to 11 s, so the ad that now fills is
    // ready.
    RunFor(4);
    EXPECT_TRUE(QNSDK::IsRewardedReady("ANY"));
}

TEST_F(AdsTest, AdsWaitForWhatTheLocalParametersAskFor) {
    SetLocalParameters(
        {{"wait_for_deeplink", "TRUE"}, {"deepling_wait_time", "2.5"}, {"manual_interstitial_caching", "TRUE"}});
    StartAds();
    // The wait asked for is 2.5 s: at 2.2 s the SDK must still be waiting, and at 2.7 s it must be
    // done.
    RunFor(2.2);
    EXPECT_FALSE(QNSDK::InitializationComplete());
    RunFor(0.5);
    EXPECT_TRUE(QNSDK::IsRewardedReady("ANY"));
    EXPECT_FALSE(QNSDK::IsInterstitialReady("ANY"));
    QNSDK::StartCachingInterstitial();
    RunFrames(2);
    EXPECT_TRUE(QNSDK::IsInterstitialReady("ANY"));

    // Attribution that never answers must not hold up the ads for good: the start ends between 9
    // and 10.2 s, with the network reported as unknown.
    WriteData("stand_ins.json", R"({"attribution": {"answer": "Silence"}})");
    StartAds();
    RunFor(9);
    EXPECT_FALSE(QNSDK::InitializationComplete());
    RunFor(1.2);
    EXPECT_TRUE(QNSDK::InitializationComplete());
    EXPECT_THAT(Events(), Contains(R"(user_property {"ad_network":"unknown"})"));
}

TEST_F(AdsTest, TheBannerMakesWayForFullScreenAdsUnlessItWasHidden) {
    StartAds();
    QNSDK::ShowBanner();
    RunFor(engine::ViewConfiguration::QuickTapSeconds);
    EXPECT_TRUE(CanTap("BannerClick"));
    // The banner that was not hidden goes first, because after the other round there is none left
    // to come back. There the call to hide arrives while the interstitial covers the banner, and
    // must still hold once it closes.
    for (const bool isHidden : {false, true}) {
        QNSDK::ShowInterstitial("ANY");
        EXPECT_FALSE(engine::Scenes::FindObject("BannerClick"));
        if (isHidden) QNSDK::HideBanner();
        Tap("AdClose");
        // The banner that comes back takes taps once the player can have seen it.
        RunFor(engine::ViewConfiguration::QuickTapSeconds);
        EXPECT_EQ(CanTap("BannerClick"), !isHidden);
    }
}

TEST_F(AdsTest, AdsGoOnAfterTheCoreRestarts) {
    StartAds();
    // The new start is made from the callback, so it begins only when the old services have ended.
    Core::Deinitialize([] { Core::Initialize(); });
    RunFor(1);
    QNSDK::ShowInterstitial("AFTER");
    Tap("AdClick");
    Tap("AdClose");
    EXPECT_THAT(TakeAdEvents(), ElementsAre("InterstitialDisplay", "InterstitialClick", "InterstitialClose"));
    // A listener left over from before the restart would log this event a second time.
    EXPECT_THAT(Events(), Contains(R"(ad {"ad_type":"interstitial","ad_location":"AFTER"})").Times(1));
}

TEST_F(AdsTest, AConsentPopupCutShortByARestartIsNoError) {
    Start();
    QNSDK::StartQNSDK();
    RunFrames(5);
    ASSERT_TRUE(CanTap("Accept"));
    QNSDK::SetReviewMode(true);
    // The restart comes while the popup still waits for an answer. It must show again afterwards,
    // and a single tap must then settle it.
    Core::Deinitialize([] { Core::Initialize(); });
    RunFor(1);
    Tap("Accept");
    EXPECT_FALSE(CanTap("Accept"));
}

TEST_F(CrossPromotionTest, TheIntervalDecidesWhoseTurnItIs) {
    // An interval of 3 gives every third show to a campaign, and 1 gives every one. With 0 a
    // campaign only steps in when mediation has no ad: "oops" leaves 0 in force and mediation
    // shows each time, while 0 with "NoFill" gives campaigns throughout. With -1 not even an empty
    // mediation brings one, so nothing shows.
    for (const auto& [interval, outcome, expected] : {std::tuple{"3", "Shows", "mmcmmc"},
                                                      {"1", "Shows", "cccccc"},
                                                      {"oops", "Shows", "mmmmmm"},
                                                      {"0", "NoFill", "cccccc"},
                                                      {"-1", "NoFill", "------"},
                                                      // Below its range, so the interval of 0 stays.
                                                      {"-2", "NoFill", "cccccc"}}) {
        WriteData(
            "stand_ins.json",
            fmt::format(R"({{"rewarded": {{"outcome": "{0}"}}, "interstitial": {{"outcome": "{0}"}}}})", outcome));
        Campaigns& campaigns = StartCampaigns(
            fmt::format(R"({{"OvraInterstitialInterval": "{0}", "OvraRewardedInterval": "{0}"}})", interval));
        // Past the taps that started it.
        RunFor(engine::ViewConfiguration::QuickTapSeconds);
        for (const auto show : {&QNSDK::ShowInterstitial, &QNSDK::ShowRewarded}) {
            std::string turns;
            while (turns.size() < 6) {
                show("ANY");
                const auto campaign = campaigns.Showing();
                // A dash stands for a show that brought up neither kind.
                turns += campaign ? 'c' : CanTap("AdClose") ? 'm' : '-';
                if (campaign) campaign->Hide();
                if (turns.back() == 'm') Tap("AdClose");
                // Longer than the half second in which a late reward still counts, so that one
                // show is settled before the next.
                RunFor(0.6);
            }
            EXPECT_EQ(turns, expected) << interval;
        }
        if (interval == std::string_view("oops")) ExpectError(R"(OvraRewardedInterval is "oops", which is no number)");
        if (interval == std::string_view("-2")) ExpectError("OvraInterstitialInterval is -2, which is not from -1");
    }
}

TEST_F(CrossPromotionTest, AnIntervalThatIsNoNumberLeavesTheOneInForce) {
    Campaigns& campaigns = StartCampaigns(R"({"BannerRefreshTime": "2", "OvraBannerInterval": "1",
                                              "OvraInterstitialInterval": "1", "OvraRewardedInterval": "1"})");
    RunFor(engine::ViewConfiguration::QuickTapSeconds);
    QNSDK::ShowBanner();
    RunFor(0.5);
    EXPECT_TRUE(campaigns.Showing());

    WriteRemoteValues(R"({"BannerRefreshTime": "2", "OvraBannerInterval": "every third",
                          "OvraInterstitialInterval": "", "OvraRewardedInterval": "1 or 2"})");
    // Makes the running services take up the new values; nothing is restarted, so the intervals of
    // 1 are the ones to be kept.
    Core::GetService<Halvenir::Firebase::IFirebaseRemoteConfigService>()->FetchRemoteConfig();
    // Past the end of the banner's period, whose successor reads the interval again.
    RunFor(2);
    EXPECT_TRUE(campaigns.Showing()) << "The banner's turns stay with cross-promotion.";
    EXPECT_THAT(log.TakeErrors(),
                IsSupersetOf({HasSubstr(R"(OvraBannerInterval is "every third", which is no number; it is not used.)"),
                              HasSubstr(R"(OvraRewardedInterval is "1 or 2", which is no number)")}));
    // `Showing` would find a banner's campaign first and take it for the full-screen ad.
    QNSDK::HideBanner();
    for (const auto show : {&QNSDK::ShowInterstitial, &QNSDK::ShowRewarded}) {
        show("ANY");
        const auto campaign = campaigns.Showing();
        ASSERT_TRUE(campaign) << "Every show stays with cross-promotion.";
        campaign->Hide();
        RunFor(0.6);
    }
}

// A period of 0, none that is a number, or one outside its range gives 20 s; an interval of 2 shows the turns.
TEST_F(CrossPromotionTest, TheBannersPeriodIsItsRemoteRefreshTimeWithinItsRangeElseTwentySeconds) {
    // The second value tells whether the text is accepted without an error: "0" is, although it
    // gives 20 s just as the refused ones do.
    for (const auto& [refresh, isUsed, turns] : {std::tuple{"3600", true, "ccc"},
                                                 {"20", true, "ccm"},
                                                 {"0", true, "ccm"},
                                                 {"abc", false, "ccm"},
                                                 {"-5", false, "ccm"},
                                                 {"3601", false, "ccm"}}) {
        Campaigns& campaigns =
            StartCampaigns(fmt::format(R"({{"BannerRefreshTime": "{}", "OvraBannerInterval": "2"}})", refresh));
        RunFor(engine::ViewConfiguration::QuickTapSeconds);
        QNSDK::ShowBanner();
        std::string seen;
        // Looks at 0.5, 19.5 and 21 s. A period of 20 s ends between the last two, which turns
        // "cc" into "ccm"; one of 3600 s is still running.
        for (const double wait : {0.5, 19.0, 1.5}) {
            RunFor(wait);
            seen += campaigns.Showing() ? 'c' : CanTap("BannerClick") ? 'm' : '-';
        }
        EXPECT_EQ(seen, turns) << refresh;
        if (!isUsed) ExpectError("The remote value BannerRefreshTime is ");
    }
}

TEST_F(CrossPromotionTest, ACampaignHasOneOutcomeAtTheFramesEnd) {
    Campaigns& campaigns = StartCampaigns(R"({"OvraRewardedInterval": "1"})");
    QNSDK::ShowRewarded("ANY");
    const auto watched = campaigns.Showing();
    watched->Hide();
    watched->Hide();
    // Nothing but the display is reported yet: the outcome waits for the end of the frame, where
    // the two hidings become one success.
    EXPECT_THAT(TakeAdEvents(), ElementsAre("VideoDisplay"));
    RunFrames(2);
    EXPECT_THAT(TakeAdEvents(), ElementsAre("VideoSuccess"));
    // One campaign was shown and the other has been fetched for the next show.
    EXPECT_THAT(campaigns.made, SizeIs(2));

    QNSDK::ShowRewarded("ANY");
    // `Show` has already raised `Shown`, so the display is reported before the failure. Raising
    // `ShowFailed` leaves the flag alone, so the last check proves that the SDK itself took the
    // campaign down.
    campaigns.Showing()->ShowFailed.Raise();
    RunFrames(2);
    EXPECT_THAT(TakeAdEvents(), ElementsAre("VideoDisplay", "VideoFail"));
    EXPECT_FALSE(campaigns.Showing());
}

TEST_F(CrossPromotionTest, BannersTakeTurnsAndAWornCampaignIsReplaced) {
    Campaigns& campaigns = StartCampaigns(R"({"BannerRefreshTime": "1.5", "OvraBannerInterval": "3"})");
    QNSDK::ShowBanner();
    RunFor(0.5);
    std::string turns;
    // Each look falls 0.5 s into a period of 1.5 s. Both letters would be added if both banners
    // were up, so the comparison also proves that they never overlap at these moments.
    for (int period = 0; period < 5; ++period) {
        if (campaigns.Showing()) turns += 'c';
        if (CanTap("BannerClick")) turns += 'm';
        RunFor(1.5);
    }
    // Banners open their round of three with the campaign, while full-screen ads close theirs with
    // it, as in "mmc".
    EXPECT_EQ(turns, "cmmcm");
    // The loop ends at 8 s, in a sixth period that is mediation's again, so campaigns had two
    // turns.
    EXPECT_THAT(campaigns.made, SizeIs(2));
}

}  // namespace
