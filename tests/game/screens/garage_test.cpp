#include <gtest/gtest.h>

#include "game/screens/garage/meta_window.h"

namespace {

TEST(PitStopClockTest, ShowsSecondsAndHundredthsThatNeverReachAHundred) {
    using UI::Windows::MetaWindow;
    for (const auto& [seconds, text] :
         {std::pair{10.0f, "10:00"}, {8.5f, "08:50"}, {9.996f, "09:99"}, {0.004f, "00:00"}}) {
        EXPECT_EQ(MetaWindow::GetFormattedTime(seconds), text) << seconds;
    }
}

}  // namespace
