#include "app/support/play.h"

using testing::HasSubstr;

namespace {

using CommandLineSlow = PlayTest;

TEST_F(CommandLineSlow, TheGameStartsAndQuitsFromAnyFolder) {
    const Outcome outcome = Launch{"scrapline", {"--headless", "--frames", "10", "--data-dir", data.Path()}}.Run();
    EXPECT_EQ(outcome.status, 0);
    EXPECT_THAT(outcome.log, testing::Not(HasSubstr("error")));
}

TEST_F(CommandLineSlow, BadInputGetsAClearAnswer) {
    data.Write("file", "");
    const std::tuple<Launch, int, const char*> cases[] = {
        {{"scrapline", {"--fly"}}, 2, "Unknown option \"--fly\""},
        {{"scrapline", {"--frames", "ten"}}, 2, "--frames takes a whole number"},
        {{"scrapline", {"--data-dir"}}, 2, "--data-dir needs a value"},
        {{"scrapline", {"--headless", "--data-dir", data.Path() / "file/below"}}, 1, "file/below"},
        {{"playtest"}, 2, "--data-dir is missing"},
        {Playtest("wait 1", {"--size", "wide"}), 2, "--size takes"},
        {Playtest("wait 1;dance"), 2, "line 2 (dance)"},
        {Playtest("wait -1"), 2, "no number"},
        {Playtest("tap Nothing 0.1"), 1, "the control Nothing did not come"},
    };
    for (const auto& [launch, status, message] : cases) {
        const Outcome outcome = launch.Run();
        EXPECT_EQ(outcome.status, status) << message;
        EXPECT_THAT(outcome.log, HasSubstr(message));
    }
}

}  // namespace
