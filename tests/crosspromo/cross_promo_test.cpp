/*
 * Runs the cross-promotion service against a test server and checks what goes over the wire, what
 * lands in the log and which events the ads raise. A test sets the server's answers first, then
 * starts the campaigns, waits until an ad is ready, and shows or taps it. Requests and downloads
 * finish on other threads, so their results are awaited with RunUntilOtherThreads before they are
 * compared. Tests that start the campaigns more than once call StartAfresh between the rounds.
 */
#include "crosspromo/support/cross_promo_test.h"

#include "core/core.h"
#include "crosspromo/web_view_ads.h"
#include "engine/platform/url.h"
#include "engine/support/showcase.h"
#include "engine/support/test_server.h"

namespace {

using namespace Halvenir::CrossPromo;
using namespace testing;

constexpr const char* Identifier = "00000000-1111-2222-3333-444444444444";
constexpr const char* ZeroIdentifier = "00000000-0000-0000-0000-000000000000";

// Bodies are compared as whole strings, so an added, missing or reordered member fails as surely
// as a wrong value. The doubled braces are fmt's escapes for single ones.
TEST_F(CrossPromoTest, TheQueueAndTheEventCarryExactlyTheirMembers) {
    for (const bool limitsTracking : {false, true}) {
        SCOPED_TRACE(limitsTracking);
        // With tracking limited, both the queue's idfa and the event's tracking_idfa have to be
        // ZeroIdentifier.
        const std::string idfa = limitsTracking ? ZeroIdentifier : Identifier;
        StartCampaigns({}, limitsTracking ? R"("limitsAdTracking": true)" : "");
        const auto interstitial = ReadyAd<Interstitial>();
        EXPECT_THAT(Bodies("/api/queue"),
                    ElementsAre(fmt::format(R"({{"idfa":"{}","idfv":null,"app_id":"com.example.scrapline",)"
                                            R"("device_region":"BR","device_language":"pt",)"
                                            R"("ad_units":["banner","video","interstitial","rewarded"]}})",
                                            idfa)));
        interstitial->Show();
        ASSERT_TRUE(RunUntilOtherThreads([&] { return !server->Requests("/api/event").empty(); }));
        EXPECT_THAT(Bodies("/api/event"),
                    ElementsAre(fmt::format(R"({{"event_type":"display","placement_name":"interstitial",)"
                                            R"("promoted_app_name":"Game com.example.rally",)"
                                            R"("promoted_app_id":"com.example.rally","promoted_app_type":"game",)"
                                            R"("url":"{}","asset":"{}","tracking_idfa":"{}","tracking_idfv":null,)"
                                            R"("app_id":"com.example.scrapline"}})",
                                            server->Url("/click"), server->Url("/files/interstitial.png"), idfa)));
        // Holds in both rounds: even where the identifier may be sent, it must not be written to
        // the log.
        EXPECT_FALSE(log.Has(Identifier));
        StartAfresh();
    }
}

TEST_F(CrossPromoTest, FilesArePrefetchedWithinTheLimitAndEachOnlyOnce) {
    // The delay makes downloads overlap; answers that came at once might never be seen two at a
    // time.
    server->SetFileDelay(std::chrono::milliseconds(300));
    // Lowers the limit from 3 to 2. The peak below must be exactly 2, since 3 would break the
    // limit and 1 would mean that nothing ran in parallel.
    StartCampaigns({{R"("maximumConcurrentDownloads": 3)", R"("maximumConcurrentDownloads": 2)"}});
    ReadyAd<Interstitial>();
    ReadyAd<Rewarded>();
    ReadyAd<Banner>();
    // The banner's picture, the page, the interstitial's picture, the rewarded video and both squares' videos.
    const auto files = server->server.Requests();
    const auto fetched =
        std::ranges::count_if(files, [](const auto& request) { return request.path.starts_with("/files/"); });
    // A file requested a second time would be counted again and give seven.
    EXPECT_EQ(fetched, 6);
    EXPECT_EQ(server->MostFilesAtOnce(), 2);
}

TEST_F(CrossPromoTest, AClickFollowsItsRedirectToTheStore) {
    std::vector<std::string> opened;
    // The comma expression records the address and then returns true, which reports it as opened.
    engine::SetUrlOpener([&](const std::string& url) { return opened.push_back(url), true; });
    StartCampaigns();
    const auto interstitial = ReadyAd<Interstitial>();
    int clicks = 0;
    interstitial->Clicked.AddUnowned([&] { ++clicks; });
    interstitial->Show();
    // The click address answers with a redirect, and the opener must get the store address it
    // leads to, not the click address itself.
    Tap("WebViewClick");
    ASSERT_TRUE(RunUntilOtherThreads([&] { return clicks == 1; }));
    EXPECT_THAT(opened, ElementsAre("market://details?id=com.example.rally"));

    // A redirect to an address that is not to be opened is that handler's failure, and the click address opens.
    server->server.On("/click", {.status = 302, .headers = {{"Location", "javascript:alert(1)"}}});
    // The view is still up after the first click, so it is tapped again without another Show.
    Tap("WebViewClick");
    ASSERT_TRUE(RunUntilOtherThreads([&] { return clicks == 2; }));
    EXPECT_THAT(opened, ElementsAre(_, server->Url("/click")));
}

TEST_F(CrossPromoTest, ABadServerLeavesTheGamePlayable) {
    // 3 << 20 is 3,145,728, so the body is a little over 3 MiB, yet still well-formed JSON.
    const std::string huge = "{\"app\": \"" + std::string(3 << 20, 'x') + "\"}";
    // The replies go wrong in different ways: the status, the JSON syntax, a missing or null
    // member, the size, a redirect to the same address, and a valid answer that is cut midway.
    const std::vector<std::pair<std::string, TestServer::Reply>> cases = {
        {"failing", {.status = 500}},
        {"malformed", {.body = R"({"app": "com.example.scrapline", "ad_units": {"banner": [{"app_id": )"}},
        {"without units", {.body = R"({"app": "com.example.scrapline"})"}},
        {"with a null element", {.body = R"({"app": "com.example.scrapline", "ad_units": {"banner": [null]}})"}},
        {"huge", {.body = huge}},
        {"in a circle", {.status = 302, .headers = {{"Location", "/api/queue"}}}},
        {"cutting", {.body = server->QueueAnswer(), .delivery = TestServer::Delivery::CutMidway}},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        server->AnswerQueue(reply);
        StartCampaigns();
        // Either message will do: one reports that the attempts are used up, the other an
        // exception.
        EXPECT_TRUE(RunUntilOtherThreads([&] {
            return log.Has("[ovra] Could not fetch queue data after 3 failed attempts.") ||
                   log.Has("[ovra] Exception during communication with server.");
        }));
        EXPECT_FALSE(Service()->IsAdAvailable(AdUnit::Banner));
        EXPECT_FALSE(Service()->GetAd(AdUnit::Interstitial));
        log.TakeErrors();
        StartAfresh();
    }
}

TEST_F(CrossPromoTest, ACutDownloadIsNotRetriedAndTheOthersGoOn) {
    // Replaced before the start, because files are prefetched without waiting for someone to ask
    // for the ad.
    server->server.On("/files/interstitial.png",
                      {.body = PicturePng(600, 600, 1, 2, 3), .delivery = TestServer::Delivery::CutMidway});
    StartCampaigns();
    ReadyAd<Rewarded>();
    EXPECT_TRUE(RunUntilOtherThreads([&] { return log.Has("[CP] Could not download asset"); }));
    EXPECT_FALSE(Service()->GetAd(AdUnit::Interstitial));
    // One request means no retry, unlike the queue, which gets three attempts.
    EXPECT_THAT(server->Requests("/files/interstitial.png"), SizeIs(1));
    ExpectError("[CP] Could not download asset " + server->Url("/files/interstitial.png"));
}

TEST_F(CrossPromoTest, ARewardedViewGrantsOnlyWhenWatched) {
    for (const auto& [viewer, isGranted] :
         {std::pair{plugins::Viewer::Watches, true}, {plugins::Viewer::Skips, false}}) {
        StartCampaigns({}, {}, {.viewer = viewer, .duration = 1});
        const auto rewarded = ReadyAd<Rewarded>();
        std::vector<std::string> events;
        rewarded->Shown.AddUnowned([&] { events.push_back("shown"); });
        rewarded->HiddenWithResult.AddUnowned([&](bool grant) { events.push_back(grant ? "granted" : "not granted"); });
        rewarded->Hidden.AddUnowned([&] { events.push_back("hidden"); });
        rewarded->Show();
        // Waiting for all three events lets the order be checked too: the result comes after Shown
        // and before Hidden.
        ASSERT_TRUE(RunUntilOtherThreads([&] { return events.size() == 3; }));
        EXPECT_THAT(events, ElementsAre("shown", isGranted ? "granted" : "not granted", "hidden"));
        // The property on the ad has to agree with the result the event reported.
        EXPECT_EQ(rewarded->GrantReward(), isGranted);
        StartAfresh();
    }
}

TEST_F(CrossPromoTest, TheWebViewsShowTheCampaignsPictures) {
    StartCampaigns();
    const auto banner = ReadyAd<Banner>();
    banner->Show();
    ASSERT_TRUE(RunUntil([] { return CanTap("WebViewBannerClick"); }, 2));
    TakeTestPicture("web_view_banner");
    // The whole list is built before the loop starts, so both ads are ready before either is
    // shown.
    for (const std::shared_ptr<IAd>& ad :
         {std::shared_ptr<IAd>(ReadyAd<Interstitial>()), std::shared_ptr<IAd>(ReadyAd<Rewarded>())}) {
        int hidden = 0;
        ad->Hidden.AddUnowned([&] { ++hidden; });
        ad->Show();
        ASSERT_TRUE(RunUntil([] { return CanTap("WebViewClose"); }, 2));
        RunFor(1);
        TakeTestPicture(dynamic_cast<Rewarded*>(ad.get()) ? "web_view_rewarded" : "web_view_interstitial");
        Tap("WebViewClose");
        EXPECT_TRUE(RunUntilOtherThreads([&] { return hidden == 1; }));
    }
    // A full-screen view on top of the banner's does not stop it from working.
    Tap("WebViewBannerClick");
}

TEST_F(CrossPromoTest, QuittingAndRestartingWithRequestsUnderWayIsCleanThreads) {
    // The queue's answer trickles in with pauses of 300 ms and files are held for 500 ms, so work
    // is still under way when the core goes down after half a second.
    server->AnswerQueue({.body = server->QueueAnswer(),
                         .delivery = TestServer::Delivery::Trickle,
                         .pause = std::chrono::milliseconds(300)});
    server->SetFileDelay(std::chrono::milliseconds(500));
    StartCampaigns();
    RunFor(0.5);
    // Starts again from the shutdown's own callback. The four seconds that follow leave time for
    // late answers to the first run's requests.
    Core::Deinitialize([] { Core::Initialize(); });
    RunFor(4);
    // The second run has to get a banner ready by itself, and is then stopped shortly after
    // showing it.
    ReadyAd<Banner>()->Show();
    RunFor(0.2);
    Stop();
}

}  // namespace
