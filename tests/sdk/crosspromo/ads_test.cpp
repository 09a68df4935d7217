/*
 * Checks what single cross-promotion ads do with the events of their views. Web-view events are
 * handed straight to the static entry of WebViewAdController, which finds the ad by unit and
 * identifier, and a Recorder notes what that ad raises in turn. The embedded square and the video
 * player are instead run in game time, with videos of known length, so that the number of shows,
 * hides and loops can be worked out.
 */
#include "core/core.h"
#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "sdk/crosspromo/embedded_square.h"
#include "sdk/crosspromo/support/cross_promo_test.h"
#include "sdk/crosspromo/web_view_ads.h"
#include "sdk/plugins/web_views/video_player.h"
#include "sdk/services/consent/consent_service.h"

namespace {

using namespace Halvenir::CrossPromo;
using namespace testing;

/// Writes down what an ad raises.
struct Recorder {
    // The handlers keep the address of this recorder, so it must not be copied or moved, and must
    // live as long as the ad can raise anything.
    explicit Recorder(IAd& ad) {
        ad.Shown.AddUnowned([this] { events.push_back("shown"); });
        ad.ShowFailed.AddUnowned([this] { events.push_back("failed"); });
        ad.Hidden.AddUnowned([this] { events.push_back("hidden"); });
        ad.Clicked.AddUnowned([this] { events.push_back("clicked"); });
    }

    std::vector<std::string> events;
};

class CampaignAdsTest : public CrossPromoTest {
protected:
    // No view needs to be open for this: the ad's identifier is enough for the controller to find
    // it.
    void Send(AdUnit unit, const WebViewAd& ad, const std::string& event, const std::string& data = {}) {
        WebViewAdController::HandleAdEvent(unit, ad.Identifier(), event, data);
    }

    /// Runs until the log has the text.
    void AwaitLog(std::string_view text) {
        EXPECT_TRUE(RunUntilOtherThreads([&] { return log.Has(text); })) << text;
    }
};

TEST_F(CampaignAdsTest, TheWebViewsEventsReachTheirAds) {
    StartCampaigns();
    const auto banner = ReadyAd<Banner>();
    Recorder onBanner(*banner);
    Send(AdUnit::Banner, *banner, "shown", "true");
    // The flag is read without regard to case or surrounding white space, so this counts as shown.
    // Any other word, such as yes, is a failure to show.
    Send(AdUnit::Banner, *banner, "shown", " TRUE\n");
    Send(AdUnit::Banner, *banner, "shown", "yes");
    // A banner raises nothing for this, which is why the list below ends with "failed".
    Send(AdUnit::Banner, *banner, "hidden");
    EXPECT_THAT(onBanner.events, ElementsAre("shown", "shown", "failed"));
    ASSERT_TRUE(RunUntilOtherThreads([this] { return server->Requests("/api/event").size() == 1; }));

    // After this event the ad can no longer be shown by the game, and trying to is a programming
    // error.
    Send(AdUnit::Banner, *banner, "override");
    EXPECT_THROW(banner->Show(), std::logic_error);
    Send(AdUnit::Banner, *banner, "sparkle");
    ExpectError("[CP] Unrecognized ad event sparkle for banner with id " + banner->Identifier() + " and data: ");

    const auto rewarded = ReadyAd<Rewarded>();
    Recorder onRewarded(*rewarded);
    std::vector<bool> results;
    rewarded->HiddenWithResult.AddUnowned([&](bool grant) { results.push_back(grant); });
    // The longer event name is understood as hidden as well. It closes the ad for good, so the
    // second event is only logged and the reward is granted once.
    Send(AdUnit::Rewarded, *rewarded, "OnAdHidden", "True");
    Send(AdUnit::Rewarded, *rewarded, "hidden", "True");
    EXPECT_THAT(results, ElementsAre(true));
    EXPECT_THAT(onRewarded.events, ElementsAre("hidden"));
    EXPECT_TRUE(rewarded->GrantReward());
    EXPECT_TRUE(log.Has("Received a 'hidden' event for rewarded which is no longer available."));

    // The controllers go away with the framework, while the test still holds the banner and so has
    // an identifier to send. An event that comes this late must end as a log line.
    Core::Deinitialize();
    RunFrames(2);
    Send(AdUnit::Interstitial, *banner, "click");
    ExpectError("[CP] Interstitial event received, but the controller is not set!");
}

TEST_F(CampaignAdsTest, AnImpressionEventNeedsAnalyticsConsentAndIsSentOnce) {
    server->server.On("/api/event", {.status = 500, .body = "no"});
    StartCampaigns();
    const auto banner = ReadyAd<Banner>();
    Send(AdUnit::Banner, *banner, "shown", "true");
    AwaitLog("[ovra] Impression event failed server-side.");
    // A failed impression is not sent again, unlike the queue request, which gets three attempts.
    EXPECT_THAT(server->Requests("/api/event"), SizeIs(1));
    ExpectError("[ovra] Impression event failed server-side.\nHttp code:500");
    // The log may show only the last four digits of the device's identifier.
    EXPECT_FALSE(log.Has("00000000-1111-2222-3333-444444444444"));
    EXPECT_TRUE(log.Has("********-****-****-****-********4444"));

    Core::GetService<Halvenir::Privacy::IConsentService>()->SetConsentStatus(Halvenir::Privacy::ConsentType::Analytics,
                                                                             Halvenir::Privacy::ConsentStatus::Denied);
    const auto next = Service()->GetAd<Banner>();
    Send(AdUnit::Banner, *next, "shown", "true");
    AwaitLog("[cp] Could not find suitable target for impression!");
    // Still the one request from before the denial: the impression is dropped before anything is
    // sent.
    EXPECT_THAT(server->Requests("/api/event"), SizeIs(1));
}

TEST_F(CampaignAdsTest, AnEmbeddedSquareWalksThroughItsCampaignsAndHidesAtTheEnd) {
    StartCampaigns();
    const auto square = ReadyAd<EmbeddedSquare>();
    Recorder onSquare(*square);
    // Before the first Show, both calls do nothing and raise nothing. After the square has hidden,
    // Next throws, as the end of the test shows.
    square->Next();
    square->Hide();
    EXPECT_THAT(onSquare.events, IsEmpty());

    const auto host = engine::Object::Create("Host");
    int hidesOfTheElement = 0;
    // Show puts a VideoPlayer on the host, and hiding takes it away again. The callback tells the
    // host's owner that the square is done.
    square->Show(std::make_shared<engine::Texture>(64, 64), host, [&](EmbeddedSquare&) { ++hidesOfTheElement; });
    const auto player = host->Get<plugins::VideoPlayer>();
    ASSERT_TRUE(player);
    EXPECT_THAT(player->Url(), EndsWith(".mp4"));
    // The handler below is added after the first Show, so the first campaign has to be entered by
    // hand.
    std::vector<std::string> apps{square->Info().promotedAppId};
    square->Shown.AddUnowned([&] { apps.push_back(square->Info().promotedAppId); });
    // Each video lasts a second, and the impression of each moves the ring on to the next.
    ASSERT_TRUE(RunUntilOtherThreads([&] { return apps.size() >= 4; }));
    EXPECT_THAT(
        apps, ElementsAre("com.example.square1", "com.example.square2", "com.example.square1", "com.example.square2"));
    // Moving on to the next campaign keeps the element in place, so its owner is not told to hide
    // it.
    EXPECT_EQ(hidesOfTheElement, 0);

    // Without moving on or looping, it hides at the end of its video.
    const auto once = Service()->GetAd<EmbeddedSquare>();
    once->AutoDisplayNextCreation = once->LoopCreationInManualMode = false;
    Recorder onOnce(*once);
    const auto otherHost = engine::Object::Create("OtherHost");
    once->Show(std::make_shared<engine::Texture>(64, 64), otherHost, [&](EmbeddedSquare&) { ++hidesOfTheElement; });
    // Long enough for the one-second video to end, and for a wrongly started second round to be
    // seen as still running.
    RunFor(1.5);
    EXPECT_EQ(hidesOfTheElement, 1);
    EXPECT_THAT(onOnce.events, ElementsAre("shown", "hidden"));
    EXPECT_FALSE(otherHost->Get<plugins::VideoPlayer>());
    EXPECT_THROW(once->Next(), std::logic_error);
}

TEST_F(CampaignAdsTest, TheVideoPlayerChecksItsFileAndKeepsTime) {
    Start();
    TemporaryFolder folder;
    folder.Write("two.mp4", VideoHeader(2));
    folder.Write("broken.mp4", "not a video");
    EXPECT_EQ(plugins::ReadVideoDuration((folder.Path() / "two.mp4").string()), 2);
    const auto host = engine::Object::Create("Host");
    const auto player = host->Add<plugins::VideoPlayer>();
    int ends = 0;
    std::string error;
    player->LoopPointReached.AddUnowned([&] { ++ends; });
    player->ErrorReceived.AddUnowned([&](const std::string& text) { error = text; });
    player->SetLooping(true);
    player->SetUrl((folder.Path() / "two.mp4").string());
    // A two-second video that loops for 5.1 seconds passes its end at 2 and at 4, which makes two.
    // Setting the address is enough to start it.
    RunFor(5.1);
    EXPECT_EQ(ends, 2);
    player->SetUrl((folder.Path() / "broken.mp4").string());
    // The error arrives through the event and not as an exception from SetUrl, so a few frames
    // have to run first.
    RunFrames(3);
    EXPECT_THAT(error, HasSubstr("holds no video"));
    EXPECT_FALSE(player->IsPlaying());
}

}  // namespace
