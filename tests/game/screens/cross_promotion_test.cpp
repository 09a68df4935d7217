/*
 * Plays the claim of a doubled reward from end to end, with a local campaign server supplying the
 * video. The packaged configuration is pointed at that server and written before the level boots,
 * and the claim can start only after an ad has been loaded. Two like runs, one with the video
 * watched and one with it skipped, are then compared by what the store gained.
 */
#include "engine/platform/files.h"
#include "engine/platform/paths.h"
#include "game/flow/level/level_manager.h"
#include "game/screens/results/end_window.h"
#include "game/support/game_test.h"
#include "sdk/crosspromo/cross_promo_service.h"
#include "sdk/crosspromo/support/campaign_server.h"
#include "sdk/crosspromo/web_view_ads.h"
#include "sdk/plugins/web_views/web_view_stand_in.h"
#include "store/store.h"
#include "ui/windows/ui_service.h"

namespace {

using plugins::Viewer;

/// The real game, with its rewarded videos from our own campaigns on a server on loopback.
class CrossPromotionRewardTest : public GameTest {
protected:
    void Boot() {
        std::string config = engine::ReadFile(engine::Paths::PackagedContent() / "Core/config.json").value();
        // Each text to be replaced must occur in the configuration, since replacing at a position
        // that was not found throws.
        for (const auto& [from, to] : server.ConfigEdits()) config.replace(config.find(from), from.size(), to);
        WriteContent("Core/config.json", config);
        // The write returns an error, so false means that it worked.
        ASSERT_FALSE(engine::WriteFileAtomically(
            DataFolder() / "remote_values.json",
            R"({"SHOW_RATE_US": "FALSE", "OvraRewardedInterval": "1", "CpRewardedPossibleFirst": "TRUE"})"));
        BootLevel();
        ASSERT_TRUE(RunUntilOtherThreads([] {
            const auto service = Halvenir::CrossPromo::CrossPromoService::Current();
            return service && service->GetAd<Halvenir::CrossPromo::Rewarded>();
        }));
    }

    /// Ends a run, claims its reward by video, and gives what it paid.
    std::int64_t ClaimByVideo(Viewer viewer) {
        plugins::WebViewSettings::Current() = {.viewer = viewer, .duration = 1};
        const std::int64_t before = Core::Store()->GetCurrencyCount();
        StartRun();
        WaitFor("the run", [] { return Level().HasStarted(); });
        // The same 40 in each run, so the two payments differ only by the video.
        Level().UpdateCounter_Collected(40);
        Level().FinishLevel_End(EndReason::Win);
        WaitFor("the offer of a video", [] { return CanTap("ClaimDouble"); });
        Tap("ClaimDouble");
        // The balance is read only after the window has closed and the level is back.
        WaitFor("the end of the claim", [] { return Core::UI()->GetWindow<UI::Windows::EndWindow>()->IsHidden(); });
        AwaitLevel();
        return Core::Store()->GetCurrencyCount() - before;
    }

    // Destroyed with the fixture, after TearDown, so it can still answer while the test is being
    // cleared up.
    CampaignServer server;
};

TEST_F(CrossPromotionRewardTest, AWatchedCampaignDoublesTheReward) {
    Boot();
    const std::int64_t doubled = ClaimByVideo(Viewer::Watches);
    const std::int64_t plain = ClaimByVideo(Viewer::Skips);
    EXPECT_GT(plain, 0);
    EXPECT_EQ(doubled, 2 * plain);
    // Both videos were our campaign's: each was reported to the server.
    RunUntilOtherThreads([this] { return server.Requests("/api/event").size() >= 2; });
    // The wait ends at two or more requests; this also rules out a third.
    EXPECT_THAT(server.Requests("/api/event"), testing::SizeIs(2));
}

}  // namespace
