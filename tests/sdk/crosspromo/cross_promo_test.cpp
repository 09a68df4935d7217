/*
 * Runs the whole cross-promotion service against a local test server, from the queue request
 * through the prefetched files to the views, clicks and impressions. A test first sets the
 * server's replies, then starts the campaigns and runs frames until work on other threads has had
 * its effect. Tests that go through several cases call StartAfresh after each, because they count
 * requests and log lines from zero. Much of the rest is about failure: whatever the server does,
 * the game must go on without ads.
 */
#include "sdk/crosspromo/support/cross_promo_test.h"

#include <thread>

#include "core/core.h"
#include "engine/platform/url.h"
#include "engine/support/showcase.h"
#include "engine/support/test_server.h"
#include "sdk/crosspromo/web_view_ads.h"

namespace {

using namespace Halvenir::CrossPromo;
using namespace testing;

constexpr const char* Identifier = "00000000-1111-2222-3333-444444444444";
constexpr const char* ZeroIdentifier = "00000000-0000-0000-0000-000000000000";

// The bodies are compared as text, so the order of the members and the explicit nulls count as
// well. A double brace in the patterns is how fmt writes a single one.
TEST_F(CrossPromoTest, TheQueueAndTheEventCarryExactlyTheirMembers) {
    for (const bool limitsTracking : {false, true}) {
        SCOPED_TRACE(limitsTracking);
        // With tracking limited, the zero identifier has to stand in for the device's own in both
        // the queue request and the event.
        const std::string idfa = limitsTracking ? ZeroIdentifier : Identifier;
        StartCampaigns({}, limitsTracking ? R"("limitsAdTracking": true)" : "");
        const auto interstitial = ReadyAd<Interstitial>();
        EXPECT_THAT(Bodies("/api/queue"),
                    ElementsAre(fmt::format(R"({{"idfa":"{}","idfv":null,"app_id":"com.example.scrapline",)"
                                            R"("device_region":"BR","device_language":"pt",)"
                                            R"("ad_units":["banner","video","interstitial","rewarded"]}})",
                                            idfa)));
        interstitial->Show();
        // The impression is sent from another thread, so it may reach the server some frames after
        // Show.
        ASSERT_TRUE(RunUntilOtherThreads([&] { return !server->Requests("/api/event").empty(); }));
        EXPECT_THAT(Bodies("/api/event"),
                    ElementsAre(fmt::format(R"({{"event_type":"display","placement_name":"interstitial",)"
                                            R"("promoted_app_name":"Game com.example.rally",)"
                                            R"("promoted_app_id":"com.example.rally","promoted_app_type":"game",)"
                                            R"("url":"{}","asset":"{}","tracking_idfa":"{}","tracking_idfv":null,)"
                                            R"("app_id":"com.example.scrapline"}})",
                                            server->Url("/click"), server->Url("/files/interstitial.png"), idfa)));
        // The full identifier belongs in the requests alone and must not turn up in the log.
        EXPECT_FALSE(log.Has(Identifier));
        // The next round expects exactly one body per address, so the requests of this one must
        // not be counted again.
        StartAfresh();
    }
}

TEST_F(CrossPromoTest, FilesArePrefetchedWithinTheLimitAndEachOnlyOnce) {
    // Slow files make the downloads overlap. With instant answers the server might never see two
    // at once, and the limit would go untested.
    server->SetFileDelay(std::chrono::milliseconds(300));
    // Swaps the configured limit of 3 for 2, so the result cannot come from the usual setting.
    StartCampaigns({{R"("maximumConcurrentDownloads": 3)", R"("maximumConcurrentDownloads": 2)"}});
    ReadyAd<Interstitial>();
    ReadyAd<Rewarded>();
    ReadyAd<Banner>();
    // The banner's picture, the page, the interstitial's picture, the rewarded video and both squares' videos.
    const auto files = server->server.Requests();
    const auto fetched =
        std::ranges::count_if(files, [](const auto& request) { return request.path.starts_with("/files/"); });
    EXPECT_EQ(fetched, 6);
    // Exactly 2 says both that the limit holds and that downloads do run side by side.
    EXPECT_EQ(server->MostFilesAtOnce(), 2);
}

TEST_F(CrossPromoTest, AClickFollowsItsRedirectToTheStore) {
    std::vector<std::string> opened;
    // The comma makes the opener return true after noting the address, which reports it as opened.
    engine::SetUrlOpener([&](const std::string& url) { return opened.push_back(url), true; });
    StartCampaigns();
    const auto interstitial = ReadyAd<Interstitial>();
    int clicks = 0;
    interstitial->Clicked.AddUnowned([&] { ++clicks; });
    interstitial->Show();
    Tap("WebViewClick");
    ASSERT_TRUE(RunUntilOtherThreads([&] { return clicks == 1; }));
    // The store's page is opened through its market address, so the store app can take it
    // directly.
    EXPECT_THAT(opened, ElementsAre("market://details?id=com.example.rally"));

    // A redirect is resolved only for a 302, the store's host must match as a whole, and an address that is not to be
    // opened is the redirect handler's failure, so that the click address itself opens.
    const std::string click = server->Url("/click");
    // The first host merely begins with the store's name, so its address opens unchanged. A market
    // address needs no rewriting. The 301 and the two foreign schemes all fall back to the click
    // address.
    for (const auto& [status, location, expected] :
         {std::tuple{302, "https://play.google.com.example.net/apps?id=x",
                     "https://play.google.com.example.net/apps?id=x"},
          {302, "market://details?id=direct", "market://details?id=direct"},
          {301, "https://play.google.com/store/apps/details?id=y", click.c_str()},
          {302, "javascript:alert(1)", click.c_str()},
          {302, "file:///etc/passwd", click.c_str()}}) {
        SCOPED_TRACE(location);
        server->server.On("/click", {.status = status, .headers = {{"Location", location}}});
        // The view stays open after a click, so the same ad serves every case, and the count is
        // compared with its value before the tap.
        const int before = clicks;
        Tap("WebViewClick");
        ASSERT_TRUE(RunUntilOtherThreads([&] { return clicks == before + 1; }));
        EXPECT_EQ(opened.back(), expected);
    }
    // One from the first click and one for each of the five cases, so no click opened two
    // addresses.
    EXPECT_THAT(opened, SizeIs(6));
}

TEST_F(CrossPromoTest, ABadServerLeavesTheGamePlayable) {
    constexpr const char* GivenUp = "[ovra] Could not fetch queue data after 3 failed attempts.";
    constexpr const char* Unreadable = "[ovra] Exception during communication with server.";
    // A body of 3 MiB, more than the client accepts for a queue. It is used whole in one case and
    // cut off midway in another.
    const std::string huge = "{\"app\": \"" + std::string(3 << 20, 'x') + "\"}";
    const auto answer = [](std::string body) { return TestServer::Reply{.body = std::move(body)}; };
    struct Case {
        std::string name;
        TestServer::Reply reply;
        std::string error;
        // The number of requests that reach the queue address, by which a retried failure differs
        // from a final one.
        std::size_t requests;
    };
    // A server error, an oversized body and a broken connection are tried three times. A 400 or an
    // answer that arrives whole but cannot be used is final after one request, since asking again
    // would bring the same. In the circle, each attempt makes 1 request and follows 20 redirects,
    // so 3 * 21 = 63.
    const std::vector<Case> cases = {
        {"failing", {.status = 500}, GivenUp, 3},
        {"refusing", {.status = 400, .body = "no"}, "[ovra] Bad Request. No retry attempts will be made.", 1},
        {"malformed", answer(R"({"app": "com.example.scrapline", "ad_units": {"banner": [{"app_id": )"), Unreadable, 1},
        {"without units", answer(R"({"app": "com.example.scrapline"})"), Unreadable, 1},
        {"with a null element", answer(R"({"app": "x", "ad_units": {"banner": [null]}})"), Unreadable, 1},
        {"without assets", answer(R"({"app": "x", "ad_units": {"banner": [{"app_id": "y"}]}})"), Unreadable, 1},
        {"huge", answer(huge), GivenUp, 3},
        // Three attempts, each of which gives up after 20 redirects.
        {"in a circle", {.status = 302, .headers = {{"Location", "/api/queue"}}}, GivenUp, 63},
        {"cutting", {.body = huge, .delivery = TestServer::Delivery::CutMidway}, GivenUp, 3},
    };
    for (const auto& [name, reply, error, requests] : cases) {
        SCOPED_TRACE(name);
        server->AnswerQueue(reply);
        StartCampaigns();
        std::vector<std::string> errors;
        EXPECT_TRUE(RunUntilOtherThreads([&] {
            // Taking the errors empties the log, so each poll has to add to the list or earlier
            // lines would be lost.
            std::ranges::move(log.TakeErrors(), std::back_inserter(errors));
            return std::ranges::any_of(errors, [&](const std::string& line) { return line.starts_with(error); });
        }));
        // Without a queue, both questions still get a plain answer: not available, and no ad.
        EXPECT_FALSE(Service()->IsAdAvailable(AdUnit::Banner));
        EXPECT_FALSE(Service()->GetAd(AdUnit::Interstitial));
        EXPECT_EQ(server->Requests("/api/queue").size(), requests);
        EXPECT_FALSE(log.Has(Identifier));
        StartAfresh();
    }
}

TEST_F(CrossPromoTest, NoFrameWaitsForTheServer) {
    // Atomic because the handler runs on a thread of the server while the test runs the frames.
    std::atomic<bool> isReleased = false;
    std::atomic<bool> hasAnswered = false;
    server->server.OnRequest("/api/queue", [&](const auto&) {
        // Holds the answer back until it is released, but for 3000 * 10 ms = 30 seconds at most,
        // so a failing test still ends.
        for (int wait = 0; wait < 3000 && !isReleased; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        hasAnswered = true;
        return TestServer::Reply{.body = server->QueueAnswer(), .contentType = "application/json"};
    });
    StartCampaigns();
    ASSERT_TRUE(RunUntilOtherThreads([this] { return !server->Requests("/api/queue").empty(); }));
    RunFrames(120);
    // If any of the 120 frames had waited for the answer, the handler would have finished by now.
    EXPECT_FALSE(hasAnswered);
    isReleased = true;
    EXPECT_TRUE(ReadyAd<Interstitial>());
}

TEST_F(CrossPromoTest, ACutOrOversizedDownloadIsNotRetriedOrKeptAndTheOthersGoOn) {
    // One picture breaks off midway. The other is complete, but at 6 MiB it is larger than a
    // download may be.
    const std::pair<std::string, TestServer::Reply> cases[] = {
        {"cut", {.body = PicturePng(600, 600, 1, 2, 3), .delivery = TestServer::Delivery::CutMidway}},
        {"oversized", {.body = std::string(6 << 20, 'p'), .contentType = "image/png"}},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        server->server.On("/files/interstitial.png", reply);
        StartCampaigns();
        // Becomes ready although the interstitial's picture fails, so one bad file does not hold
        // up the others.
        ReadyAd<Rewarded>();
        const std::string refusal = "[CP] Could not download asset " + server->Url("/files/interstitial.png");
        std::vector<std::string> errors;
        EXPECT_TRUE(RunUntilOtherThreads([&] {
            std::ranges::move(log.TakeErrors(), std::back_inserter(errors));
            return !errors.empty();
        }));
        // Exactly one error, and below exactly one request: unlike the queue, a file gets a single
        // attempt.
        EXPECT_THAT(errors, ElementsAre(HasSubstr(refusal)));
        EXPECT_FALSE(Service()->GetAd(AdUnit::Interstitial));
        EXPECT_THAT(server->Requests("/files/interstitial.png"), SizeIs(1));
        // What had arrived before the failure must not stay behind, or a later run could take it
        // for a finished file.
        for (const auto& entry : std::filesystem::directory_iterator(DataFolder() / "Temp")) {
            EXPECT_THAT(entry.path().filename().string(), Not(StartsWith("interstitial"))) << name;
        }
        StartAfresh();
    }
}

TEST_F(CrossPromoTest, ARewardedViewGrantsOnlyWhenWatched) {
    for (const auto& [viewer, isGranted] :
         {std::pair{plugins::Viewer::Watches, true}, {plugins::Viewer::Skips, false}}) {
        // The simulated viewer either watches the one-second video to its end or skips it, and the
        // grant depends on that alone.
        StartCampaigns({}, {}, {.viewer = viewer, .duration = 1});
        const auto rewarded = ReadyAd<Rewarded>();
        std::vector<std::string> events;
        rewarded->Shown.AddUnowned([&] { events.push_back("shown"); });
        rewarded->HiddenWithResult.AddUnowned([&](bool grant) { events.push_back(grant ? "granted" : "not granted"); });
        rewarded->Hidden.AddUnowned([&] { events.push_back("hidden"); });
        rewarded->Show();
        ASSERT_TRUE(RunUntilOtherThreads([&] { return events.size() == 3; }));
        // The result comes before the plain Hidden, so a handler of Hidden can already rely on
        // GrantReward, which also keeps its value after the view has closed.
        EXPECT_THAT(events, ElementsAre("shown", isGranted ? "granted" : "not granted", "hidden"));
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
    // The list is built before the first round, so both ads are ready before either is shown. The
    // banner stays up behind them the whole time.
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
    // The queue trickles in with pauses and each file takes half a second, so the shutdown below
    // comes while requests are still under way.
    server->AnswerQueue({.body = server->QueueAnswer(),
                         .delivery = TestServer::Delivery::Trickle,
                         .pause = std::chrono::milliseconds(300)});
    server->SetFileDelay(std::chrono::milliseconds(500));
    StartCampaigns();
    RunFor(0.5);
    // The callback starts the framework again once it has shut down. Answers to the old requests
    // may still arrive during the following four seconds, and the banner must then come from the
    // new run.
    Core::Deinitialize([] { Core::Initialize(); });
    RunFor(4);
    ReadyAd<Banner>()->Show();
    RunFor(0.2);

    // A view whose clicks are being resolved, and whose events are on their way from the plug-in's thread.
    std::vector<std::string> opened;
    engine::SetUrlOpener([&](const std::string& url) { return opened.push_back(url), true; });
    plugins::WebViewSettings::Current() = {.viewer = plugins::Viewer::Clicks};
    // The redirect trickles too, so that the click is still being resolved when the framework goes
    // down for the second time.
    server->server.On(
        "/click",
        {.status = 302, .headers = {{"Location", "https://example.com/"}}, .delivery = TestServer::Delivery::Trickle});
    ReadyAd<Interstitial>()->Show();
    RunFrames(3);
    Core::Deinitialize([] { Core::Initialize(); });
    RunFrames(3);
    // Events that arrive while the framework restarts find no controller, and are only logged.
    for (const std::string& error : log.TakeErrors()) EXPECT_THAT(error, HasSubstr("but the controller is not set!"));
    Stop();
}

}  // namespace
