#include "engine/input/input.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/screen.h"
#include "engine/support/test_server.h"
#include "sdk/publisher/child.h"
#include "sdk/publisher/device_checks.h"
#include "sdk/publisher/qnsdk.h"
#include "sdk/publisher/support/publisher_test.h"
#include "sdk/publisher/tester_gui.h"
#include "sdk/publisher/tracking/ad_impression_tracker.h"

namespace {

using namespace Tarvex::Quenly;
using namespace testing;
using engine::KeyValueStore;

class TrackingTest : public PublisherTest {
protected:
    // The revenue has to be set before the show that earns it. The frames afterwards let the
    // skipped interstitial end and its revenue be booked before the caller reads events or the
    // store.
    void Earn(double revenue) {
        StandIns().interstitial = {.viewer = plugins::Viewer::Skips, .revenue = revenue};
        QNSDK::ShowInterstitial("ANY");
        RunFrames(6);
    }

    // Keeps the order of the events. The comparison is with the start of the whole line, so
    // "ad_revenue" finds ad_revenue_over_0_1 as well as ad_revenue_0_10_usd.
    std::vector<std::string> EventsLike(std::string_view source, std::string_view start) const {
        std::vector<std::string> events = Events(source);
        std::erase_if(events, [&](const std::string& event) { return !event.starts_with(start); });
        return events;
    }

    // Draws one unbroken touch. It starts in the middle of the screen, so that the press itself is
    // not taken for a corner, and a frame runs after each move so that each position can be seen.
    void DragThrough(std::initializer_list<engine::Vec2> corners) {
        const engine::Vec2 size(engine::Screen::Size());
        engine::Input::PressTouch(size / 2.0f);
        RunFrames(1);
        for (const engine::Vec2& corner : corners) {
            // Corners are given from 0 to 1 and land 5 percent inside the edges: {1, 0} on a
            // screen of 1000 by 500 becomes (950, 25).
            engine::Input::MoveTouch((0.05f + 0.9f * corner) * size);
            RunFrames(1);
        }
        engine::Input::ReleaseTouch();
        RunFrames(2);
    }
};

TEST_F(TrackingTest, RevenueFloorsAreReportedOnceOverAllRuns) {
    WriteRemoteValues(R"({"FB_TRACKING_IMPRESSION": "true"})");
    StartAds();
    Earn(0.1);
    // A total of exactly 0.1 is not yet over the first analytics floor, while the social side
    // already reports its own.
    EXPECT_THAT(EventsLike("analytics", "ad_revenue"), IsEmpty());
    EXPECT_THAT(EventsLike("social", "ad_revenue"), ElementsAre("ad_revenue_0_10_usd {}"));
    Earn(0.15);

    StartAds();
    Earn(1);
    // 0.1 + 0.15 + 1: the sum goes on over the restart. The last step passes several floors at
    // once, and each of them is still reported, once and in rising order.
    EXPECT_EQ(KeyValueStore::GetString("QN_LIFETIME_REVENUE"), "1.25");
    EXPECT_THAT(EventsLike("analytics", "ad_revenue"),
                ElementsAre("ad_revenue_over_0_1 {}", "ad_revenue_over_0_2 {}", "ad_revenue_over_0_3 {}",
                            "ad_revenue_over_0_4 {}", "ad_revenue_over_0_5 {}", "ad_revenue_over_1 {}"));
    EXPECT_THAT(EventsLike("social", "ad_revenue"), SizeIs(5));
    EXPECT_THAT(EventsLike("social", "purchase"), SizeIs(10));

    WriteRemoteValues(R"({"QNSDK_DISABLE_SENDING_IMPRESSION_DATA_IS": "TRUE"})");
    StartAds();
    Earn(1);
    // The show under this switch adds nothing; otherwise the total would be 2.25.
    EXPECT_EQ(KeyValueStore::GetString("QN_LIFETIME_REVENUE"), "1.25");
    EXPECT_THAT(EventsLike("analytics", "ad_impression"), SizeIs(4));
}

TEST_F(TrackingTest, ConversionDataNamesTheAdSource) {
    // The rows build on each other, because the stored source outlives each start. A status that
    // is not text and data that is not JSON both leave "radio" in place, while a readable status
    // without a media source turns it into "organic".
    for (const auto& [data, source] :
         {std::pair{R"({\"af_status\": \"Non-organic\", \"media_source\": \"radio\", \"campaign\": 7})", "radio"},
          {R"({\"af_status\": 1})", "radio"},
          {"nonsense", "radio"},
          {R"({\"af_status\": \"Non-organic\"})", "organic"}}) {
        // The data travels as text inside a JSON string, so the quotes in the rows are escaped
        // already.
        WriteData("stand_ins.json", fmt::format(R"({{"conversionData": "{}"}})", data));
        StartAds();
        EXPECT_EQ(KeyValueStore::GetString("QNSDK_ad_source"), source) << data;
    }
    // Four starts give three entries, since the two unusable rows report nothing. The campaign
    // arrives as a number and is passed on as text.
    EXPECT_THAT(EventsLike("analytics", "user_property"),
                ElementsAre(EndsWith(R"({"ad_network":"radio"})"), EndsWith(R"({"campaign":"7"})"),
                            EndsWith(R"({"ad_network":"organic"})")));
    EXPECT_THAT(
        Events("attribution"),
        Contains(R"(additional_data {"qnsdk":"1.45.1 AL","cp":"1.5.14.0,2.0.5.0","ads":"0.1.6.0","med":"stand-in"})"));
    // One entry after four starts, so this event is remembered between runs.
    EXPECT_THAT(Events(), Contains("no_tablet {}").Times(1));
}

TEST_F(TrackingTest, AFailedVideoIsReportedOnlyWhenOnline) {
    TestServer server;
    SetLocalParameters({{"connectivity_probe_url", server.Url("/probe")}});
    WriteData("stand_ins.json", R"({"rewarded": {"outcome": "NoFill"}})");
    StartAds();
    // The server has no answer for the probe yet, which counts as being offline.
    QNSDK::ShowRewarded("OFFLINE");
    ASSERT_TRUE(RunUntilOtherThreads([&] { return log.Has("No internet connection"); }));

    server.On("/probe", {});
    QNSDK::ShowRewarded("ONLINE");
    ASSERT_TRUE(RunUntilOtherThreads([&] { return !EventsLike("analytics", "ad_fail").empty(); }));
    // The list would also hold the first failure if it had been reported, late or not.
    EXPECT_THAT(EventsLike("analytics", "ad_fail"), ElementsAre(HasSubstr("ONLINE")));
}

TEST_F(TrackingTest, AQueuedImpressionSurvivesFailedUploadsAndARestart) {
    TestServer server;
    SetLocalParameters({{"impression_service_url", server.Url("/")}});
    StartAds();
    AddChild<ImpressionUploader>(*QNSDK::Instance())->Enqueue({{"revenue", 0.5}}, "Other");
    // A second request shows that the uploader tries again after a failed one and has kept the
    // impression.
    ASSERT_TRUE(RunUntilOtherThreads([&] { return server.Requests().size() >= 2; }));

    StartAds();
    server.On("/send-data/ironsource/v1", {.body = R"({"status": "ok"})"});
    // Nothing is enqueued on this uploader. What it sends must come from the stored list, whose
    // key goes away once the upload is accepted.
    AddChild<ImpressionUploader>(*QNSDK::Instance());
    ASSERT_TRUE(RunUntilOtherThreads([] { return !KeyValueStore::HasKey("MP_IMP_LIST"); }));
    EXPECT_THAT(server.Requests().back().body,
                AllOf(StartsWith(R"({"revenue":0.5,"ad_mediation":"Other")"), HasSubstr("request_timestamp")));
}

TEST_F(TrackingTest, CountryCodesAreShortened) {
    // Case does not matter, as "deu" shows, and "SCG" shows that the result is not just the first
    // two letters. "TJK" and an empty code end at "US".
    for (const auto& [code, expected] :
         {std::pair{"deu", "DE"}, {"AFG", "AF"}, {"ZWE", "ZW"}, {"SCG", "CS"}, {"TJK", "US"}, {"", "US"}}) {
        EXPECT_EQ(DeviceRegionMechanism::ConvertISO3ToISO2(code), expected);
    }
}

TEST_F(TrackingTest, TheTesterOverlayOpensOnlyForItsSwitchAndItsSequence) {
    StartAds();
    EXPECT_FALSE(TesterGUI::Instance);

    WriteRemoteValues(R"({"TESTER_GUI_ON": "TRUE"})");
    StartAds();
    // This drag visits all four corners, but not in the order that opens the overlay.
    DragThrough({{1, 1}, {0, 0}, {1, 0}, {0, 1}, {1, 1}});
    EXPECT_TRUE(TesterGUI::Instance->IsHidden());
    DragThrough({{0, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 1}, {1, 0}, {1, 1}});
    // Tap waits for its control and fails without it, so this also proves that the second drag has
    // opened the overlay.
    Tap("Close");
    Tap("LogTestEvent");
    EXPECT_THAT(Events(), Contains(R"(testEvent {"keyA":1,"keyB":"val2","keyC":15})"));
    Tap("ShowInterstitial");
    Tap("AdClose");
    EXPECT_TRUE(log.Has("TestQNSDK :: InterstitialCloseEvent"));
    Tap("HideTesterGUI");
    EXPECT_TRUE(TesterGUI::Instance->IsHidden());
}

}  // namespace
