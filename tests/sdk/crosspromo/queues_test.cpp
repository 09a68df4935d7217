/*
 * Tests how an ad unit chooses the campaign to hand out, with lists that the test sets on the
 * controller instead of lists from the server. A campaign can be handed out only once its files
 * have been fetched, and it stays current until AdvanceQueue moves the ring on. Reading the
 * current ad can itself matter, since a campaign that was passed over gets its turn by being
 * handed out. Counting the server's requests shows which files were fetched, and how often.
 */
#include <thread>

#include "sdk/crosspromo/embedded_square.h"
#include "sdk/crosspromo/support/cross_promo_test.h"
#include "sdk/crosspromo/web_view_ads.h"

namespace {

using namespace Halvenir::CrossPromo;
using namespace testing;

// Adds to the common fixture a start without campaigns and short ways to make list entries and to
// name the ad now on offer.
class QueuesTest : public CrossPromoTest {
protected:
    /// Starts without campaigns from the server, so that the test gives its own.
    void StartEmpty(std::string_view device = {}) {
        // An empty answer leaves all units without campaigns. The test waits for the request and
        // then some frames, so that this answer is dealt with before it sets its own lists.
        server->AnswerQueue({.status = 204});
        StartCampaigns({}, device);
        ASSERT_TRUE(RunUntilOtherThreads([this] { return !server->Requests("/api/queue").empty(); }));
        RunFrames(5);
    }

    // The content goes under the key "video" even if it is a picture. Without a host the entry has
    // no page, which a web view needs but an embedded square does not.
    WaterfallEntry Entry(const std::string& app, const std::string& content, const std::string& host = {}) const {
        return {.internalId = app,
                .targetPlacement = "default",
                .hostAssetUrl = host.empty() ? "" : server->Url(host),
                .contentAssetsUrl = {{"video", server->Url(content)}},
                .displayName = app,
                .creationId = server->Url(content)};
    }

    static IAdUnitController& Controller(AdUnit unit) { return *Service()->GetAdUnitController(unit); }

    /// The promoted app of the ad that the unit hands out now, or "none".
    static std::string Current(AdUnit unit) {
        // When the unit has no ad, both casts give null and the answer is "none". Each call really
        // asks for an ad, so it can use up the turn of a campaign that was passed over.
        const auto ad = Service()->GetAd(unit);
        if (const auto square = std::dynamic_pointer_cast<EmbeddedSquare>(ad)) return square->Info().promotedAppId;
        if (const auto web = std::dynamic_pointer_cast<WebViewAd>(ad)) return web->Info().promotedAppId;
        return "none";
    }

    int RequestsFor(std::string_view path) const { return static_cast<int>(server->Requests(path).size()); }
};

TEST_F(QueuesTest, ACampaignIsHandedOutUntilAnImpressionMovesTheRingOn) {
    StartEmpty();
    auto& controller = Controller(AdUnit::EmbeddedSquare);
    // Each file is fetched once, so a later list finds both ready.
    for (const auto& [app, file] : {std::pair{"a", "/files/square_1.mp4"}, {"b", "/files/square_2.mp4"}}) {
        controller.SetWaterfallsData({Entry(app, file)});
        ASSERT_TRUE(RunUntilOtherThreads([app] { return Current(AdUnit::EmbeddedSquare) == app; }));
    }
    controller.SetWaterfallsData({Entry("a", "/files/square_1.mp4"), Entry("b", "/files/square_2.mp4")});
    // Asking twice without an impression gives a both times. The three impressions then give b, a
    // and b, and the one for another placement moves nothing, so b comes again: "aa" + "bab" +
    // "b".
    std::string order = Current(AdUnit::EmbeddedSquare) + Current(AdUnit::EmbeddedSquare);
    for (int impression = 0; impression < 3; ++impression) {
        controller.AdvanceQueue("default");
        order += Current(AdUnit::EmbeddedSquare);
    }
    controller.AdvanceQueue("elsewhere");
    order += Current(AdUnit::EmbeddedSquare);
    EXPECT_EQ(order, "aababb");
}

TEST_F(QueuesTest, ACampaignPassedWhileItsFilesWereMissingComesFirstOnceTheyArrive) {
    std::atomic<bool> isReleased = false;
    server->server.OnRequest("/files/late.png", [&](const auto&) {
        // Waits for the release, but for 500 * 10 ms = 5 seconds at most, so a failing test still
        // ends.
        for (int wait = 0; wait < 500 && !isReleased; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return TestServer::Reply{.body = PicturePng(8, 8, 1, 2, 3), .contentType = "image/png"};
    });
    StartEmpty();
    auto& controller = Controller(AdUnit::Interstitial);
    controller.SetWaterfallsData(
        {Entry("a", "/files/interstitial.png", "/files/page.html"), Entry("b", "/files/late.png", "/files/page.html")});
    ASSERT_TRUE(RunUntilOtherThreads([] { return Current(AdUnit::Interstitial) == "a"; }));
    // It would be b's turn, but its picture is still missing, so the ring passes over it and hands
    // out a again.
    controller.AdvanceQueue("default");
    EXPECT_EQ(Current(AdUnit::Interstitial), "a");
    isReleased = true;
    // The call that first returns b also uses up its late turn, without any impression, so the
    // next call is back at a.
    ASSERT_TRUE(RunUntilOtherThreads([] { return Current(AdUnit::Interstitial) == "b"; }));
    // The cursor stood on a meanwhile, so a stays current.
    EXPECT_EQ(Current(AdUnit::Interstitial), "a");
}

TEST_F(QueuesTest, ANewListFindsFetchedFilesAtOnceAndAFailedFileIsNotFetchedAgain) {
    server->server.On("/files/broken.png", {.status = 500});
    StartEmpty();
    auto& controller = Controller(AdUnit::Interstitial);
    controller.SetWaterfallsData({Entry("a", "/files/interstitial.png", "/files/page.html")});
    ASSERT_TRUE(RunUntilOtherThreads([] { return Current(AdUnit::Interstitial) == "a"; }));
    controller.SetWaterfallsData({Entry("a", "/files/interstitial.png", "/files/page.html")});
    // No frame runs between the new list and this line, so the files must be found at once and not
    // fetched again.
    EXPECT_EQ(Current(AdUnit::Interstitial), "a");

    controller.SetWaterfallsData({Entry("c", "/files/broken.png", "/files/page.html")});
    ASSERT_TRUE(RunUntilOtherThreads([this] { return log.Has("[CP] Could not download asset"); }));
    controller.SetWaterfallsData({Entry("c", "/files/broken.png", "/files/page.html")});
    // That something does not happen cannot be waited for, so a second is given in which a
    // repeated download would show up in the count below.
    RunFor(1);
    EXPECT_EQ(Current(AdUnit::Interstitial), "none");
    EXPECT_EQ(RequestsFor("/files/broken.png"), 1);
    // Two lists named this picture, and it was still fetched only once.
    EXPECT_EQ(RequestsFor("/files/interstitial.png"), 1);
    log.TakeErrors();
}

TEST_F(QueuesTest, TheCampaignsOfInstalledAppsAndOfOtherSchemesAreNeverFetchedOrShown) {
    // The device reports the first campaign's app as installed, which rules that campaign out
    // before any download.
    StartEmpty(R"("installedPackages": ["com.example.rally"])");
    auto& controller = Controller(AdUnit::Interstitial);
    WaterfallEntry local = Entry("local", "/files/interstitial.png", "/files/page.html");
    // Replaces the only address of content, so the picture is asked for by the installed app's
    // campaign alone, and the count of 0 below speaks for that one.
    local.contentAssetsUrl["video"] = "file:///etc/passwd";
    controller.SetWaterfallsData({Entry("com.example.rally", "/files/interstitial.png", "/files/page.html"), local});
    RunFor(2);
    EXPECT_EQ(Current(AdUnit::Interstitial), "none");
    EXPECT_EQ(RequestsFor("/files/interstitial.png"), 0);
    // An address of another scheme is refused as a failed download, with the same message as a
    // file that the server does not deliver.
    ExpectError("[CP] Could not download asset file:///etc/passwd");
}

TEST_F(QueuesTest, AWebViewRequiresItsPageWhereTheAvailabilityQuestionDoesNot) {
    StartEmpty();
    // No page is given, only the picture. Availability looks at the content and says yes, but no
    // web view can be made, so a caller must still expect to get no ad.
    Controller(AdUnit::Interstitial).SetWaterfallsData({Entry("a", "/files/interstitial.png")});
    ASSERT_TRUE(RunUntilOtherThreads([] { return Service()->IsAdAvailable(AdUnit::Interstitial); }));
    EXPECT_EQ(Current(AdUnit::Interstitial), "none");
    // The entry targets "default", so the question about another placement is answered with no,
    // although the same unit was available just before.
    EXPECT_FALSE(Service()->IsAdAvailable(AdUnit::Interstitial, ""));
}

}  // namespace
