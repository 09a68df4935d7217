#include "engine/reflection/scoped_types.h"
#include "sdk/crosspromo/cross_promo_service.h"
#include "sdk/crosspromo/support/campaign_server.h"
#include "sdk/crosspromo/types.h"
#include "sdk/plugins/web_views/web_view_stand_in.h"
#include "sdk/publisher/qnsdk.h"
#include "sdk/publisher/support/publisher_test.h"
#include "ui/assets/types.h"

namespace {

using namespace Tarvex::Quenly;
using namespace testing;

/// The policies with real campaigns from a server on loopback.
class CampaignsTest : public PublisherTest {
protected:
    CampaignsTest() {
        Halvenir::Assets::RegisterAssetTypes();
        Halvenir::CrossPromo::RegisterCrossPromoTypes();
    }
    // The services end before their types are forgotten.
    ~CampaignsTest() override { Stop(); }

    void StartCampaigns(std::string_view remoteValues) {
        WriteRemoteValues(remoteValues);
        WriteData("stand_ins.json", R"({"rewarded": {"viewer": "Watches", "duration": 1},
                                        "interstitial": {"viewer": "Watches", "duration": 1}})");
        // The server's edits turn the packaged configuration towards it and switch the queries for
        // campaigns on.
        Start(server.ConfigEdits());
        QNSDK::StartQNSDK();
        RunFrames(5);
        Tap("Accept");
        // Set after the start, so that web views close by themselves after a second, as the
        // mediation's ads do.
        plugins::WebViewSettings::Current() = {.viewer = plugins::Viewer::Watches, .duration = 1};
        EXPECT_TRUE(RunUntilOtherThreads([] {
            using namespace Halvenir::CrossPromo;
            const auto campaigns = CrossPromoService::Current();
            // The service may not exist yet in the first rounds, hence the check for null before
            // it is asked.
            return campaigns && campaigns->GetAd(AdUnit::Banner) && QNSDK::IsRewardedReady("ANY") &&
                   QNSDK::IsInterstitialReady("ANY");
        }));
        RunFor(1);
        // Events from the start would otherwise be counted in the first turn.
        TakeAdEvents();
    }

    /// Shows, and waits for the end event; 'c' for a campaign, 'm' for mediation.
    char Turn(void (*show)(const std::string&), const std::string& ending) {
        show("ANY");
        RunUntil([] { return CanTap("WebViewClose") || CanTap("AdClose"); }, 2);
        const char turn = CanTap("WebViewClose") ? 'c' : CanTap("AdClose") ? 'm' : '-';
        std::vector<std::string> events;
        RunUntilOtherThreads([&] {
            // Taking the events empties the fixture's list, so they are gathered here over the
            // rounds of waiting. The ending must come exactly once.
            std::ranges::move(TakeAdEvents(), std::back_inserter(events));
            return std::ranges::count(events, ending) == 1;
        });
        RunFor(0.5);
        return turn;
    }

    /// Discovery starts every registered service, so the cross-promotion is there for these tests alone.
    engine::ScopedTypes testTypes;
    CampaignServer server;
};

TEST_F(CampaignsTest, CampaignsTakeTheirTurnsAndAWatchedOnePays) {
    StartCampaigns(
        R"({"OvraInterstitialInterval": "2", "OvraRewardedInterval": "2", "CpInterstitialPossibleFirst": "TRUE",
                       "CpRewardedPossibleFirst": "TRUE"})");
    std::string turns;
    // Each ends in a reward: the stand-ins watch both kinds to their ends.
    for (int show = 0; show < 4; ++show) turns += Turn(&QNSDK::ShowRewarded, "VideoSuccess");
    for (int show = 0; show < 4; ++show) turns += Turn(&QNSDK::ShowInterstitial, "InterstitialClose");
    EXPECT_EQ(turns, "mcmcmcmc");
    // Of the eight shows four were campaigns, and each reported one impression.
    EXPECT_THAT(server.Requests("/api/event"), SizeIs(4));
}

TEST_F(CampaignsTest, BannersTakeTheirTurns) {
    StartCampaigns(R"({"BannerRefreshTime": "1.5", "OvraBannerInterval": "3"})");
    QNSDK::ShowBanner();
    RunFor(0.5);
    std::string turns;
    for (int period = 0; period < 5; ++period) {
        // A campaign's banner may still be loading when its period begins, so the look waits for
        // either banner.
        RunUntilOtherThreads([] { return CanTap("WebViewBannerClick") || CanTap("BannerClick"); });
        turns += CanTap("WebViewBannerClick") ? 'c' : 'm';
        RunFor(1.5);
    }
    EXPECT_EQ(turns, "cmmcm");
}

}  // namespace
