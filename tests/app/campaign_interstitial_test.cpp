#include "app/support/play.h"
#include "engine/platform/files.h"
#include "engine/platform/paths.h"
#include "sdk/crosspromo/support/campaign_server.h"

namespace {

namespace fs = std::filesystem;

/// The scripted player on a copy of the content that asks our campaign server on loopback for cross-promotion, whose
/// interstitial comes up after each claim of a plain reward.
class CampaignInterstitialSlow : public PlayTest {
protected:
    CampaignInterstitialSlow() {
        fs::copy(engine::Paths::PackagedContent(), content.Path(), fs::copy_options::recursive);
        std::string config = engine::ReadFile(content.Path() / "Core/config.json").value();
        for (const auto& [from, to] : server.ConfigEdits()) {
            const std::size_t found = config.find(from);
            if (found != config.npos) config.replace(found, from.size(), to);
        }
        content.Write("Core/config.json", config);
        data.Write("remote_values.json", R"({"SHOW_RATE_US": "FALSE", "INTERSTITIALS_START_LEVEL": "0",
                                             "INTERSTITIALS_MIN_TIME": "0", "OvraInterstitialInterval": "1",
                                             "CpInterstitialPossibleFirst": "TRUE"})");
    }

    std::vector<Report> PlayWithCampaigns(std::string script) const {
        return Play(std::move(script), {"--content", content.Path().string()});
    }

    CampaignServer server;
    TemporaryFolder content;
};

TEST_F(CampaignInterstitialSlow, ClaimAndRecoverCloseItAndReachTheMainScreen) {
    // Each claim shows an interstitial of ours, which only its close button ends.
    for (const char* claiming : {"claim", "recover"}) {
        const Report end =
            PlayWithCampaigns(fmt::format("settle; tap Play; drive careful; {}; report", claiming)).back();
        EXPECT_TRUE(end.Lists("controls", "Play")) << claiming << ": " << end.Line();
    }
    // Its impressions: each was shown.
    EXPECT_THAT(server.Requests("/api/event"), testing::SizeIs(2));
}

}  // namespace
