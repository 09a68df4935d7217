#include <regex>

#include <fmt/core.h>

#include "app/support/play.h"
#include "engine/platform/files.h"
#include "engine/platform/paths.h"

namespace {

using testing::HasSubstr;
using testing::IsEmpty;

class HurriedPlaySlow : public PlayTest {};

TEST_F(HurriedPlaySlow, APlayerInAHurryLosesNoPressFromAFreshFolderThroughThreeRuns) {
    // Each control is pressed 0.3 s after the last tap, or where it came up or moved since, once it has been in sight
    // for 0.3 s: the privacy notice, the car picker under it, Settings over the main screen and over the end screen,
    // the car picker, an ad after a claim, the Garage, the map with a level's popup, an upgrade and the camera.
    const Report report = Play(
        "press Accept; press Continue; press Settings; press Close; press Play; drive careful;"
        "press Settings; press Close; press Claim; press Cars; press Continue; press Play; drive careful;"
        "press Claim; press AdClose; press Garage; press Buy; press Close; press Map; press practice; press Close;"
        "press Close; press UpgradeHealth; press Camera; press Close; press Play; drive careful; press Claim;"
        "report")[0];
    EXPECT_THAT(report.Names("lostPresses"), IsEmpty()) << report.Line();
    EXPECT_EQ(report["level"], 3);
    EXPECT_EQ(report["upgrades/Health"], 3) << "One bought in the Garage, one on the main screen.";
    EXPECT_TRUE(report.Lists("windows", "End"));
}

TEST_F(HurriedPlaySlow, APressNearTheSpotOfTheLastTapActsOnceItCanBeNoDoubleTap) {
    // Settings' Close lies within a fingertip of Map under it.
    const std::vector<Report> reports = Play("settle; press Settings; press Close; report; press Map; wait 2; report");
    EXPECT_THAT(reports[1].Names("lostPresses"), IsEmpty()) << reports[1].Line();
    EXPECT_TRUE(reports[1].Lists("windows", "Chapter")) << reports[1].Line();
    // The press came down 0.3 s after the tap on Close, and clicked as it lifted a frame later.
    EXPECT_LT(reports[1]["time"] - 2 - reports[0]["time"], 0.4);
}

TEST_F(HurriedPlaySlow, APressThatNeverClicksFailsOnceItsTimeIsUp) {
    // Settings that take ten seconds to come up hold every press on the main screen under them, though Map can be
    // tapped all along.
    const TemporaryFolder content;
    std::filesystem::copy(engine::Paths::PackagedContent(), content.Path(), std::filesystem::copy_options::recursive);
    const std::string settings = engine::ReadFile(content.Path() / "ui/windows/settings.json").value();
    const std::string slow =
        std::regex_replace(settings, std::regex(R"("showTransitionTime": [\d.]+)"), R"("showTransitionTime": 10)");
    ASSERT_NE(slow, settings);
    content.Write("ui/windows/settings.json", slow);
    const Outcome outcome =
        Playtest("settle; press Settings; press Map 3; report", {"--content", content.Path().string()}).Run();
    EXPECT_EQ(outcome.status, 1) << outcome.log;
    EXPECT_THAT(outcome.output + outcome.log, HasSubstr("the control Map clicked nothing within 3 s"));
}

TEST_F(HurriedPlaySlow, ATapWhileAnUpgradeIsBusyHoldsBackNoLaterTapOnIt) {
    // Upgrades are shown from the second run on.
    Play("settle; tap Play; drive careful; claim");
    const TemporaryFolder played;
    std::filesystem::copy(data.Path(), played.Path(), std::filesystem::copy_options::recursive);
    // Ten taps with gold for all. The push-down after a purchase lasts between 0.2 and 0.3 s, and takes the taps
    // that land in it.
    const struct {
        double gap;
        int bought;
    } cases[] = {{0.1, 4}, {0.15, 5}, {0.3, 10}};
    for (const auto& [gap, bought] : cases) {
        SCOPED_TRACE(gap);
        const TemporaryFolder folder;
        std::filesystem::copy(played.Path(), folder.Path(), std::filesystem::copy_options::recursive);
        const Report report = PlayIn(
            folder.Path(), fmt::format("settle; gold 5000; wait 1; double UpgradeFuel {} 10; wait 1; report", gap))[0];
        EXPECT_EQ(report["upgrades/Fuel"], 1 + bought);
    }
}

}  // namespace
