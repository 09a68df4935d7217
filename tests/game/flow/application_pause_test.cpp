#include "core/core.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text/text.h"
#include "engine/scene/scenes.h"
#include "game/ads/ads_manager.h"
#include "game/flow/boot/game_manager.h"
#include "game/support/game_test.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/drama/slow_motion_system.h"
#include "sdk/plugins/stand_ins/screens.h"
#include "ui/windows/ui_service.h"

namespace {

using engine::Time;

/// Something that runs in real time, and a reading of how far it has come.
struct RealTimeCase {
    const char* name;
    std::function<void()> begin;
    std::function<double()> reading;
};

/// The seconds left on the pit stop's clock, which shows them with hundredths.
double PitStopSecondsLeft() {
    const auto label = Core::UI()->GetWindow("Meta")->Owner().Find("Heading/Countdown/Label")->Get<engine::Text>();
    const std::string& text = label->GetText();
    return std::stoi(text.substr(0, 2)) + std::stoi(text.substr(3, 2)) / 100.0;
}

using ApplicationPauseTest = GameTest;

TEST_F(ApplicationPauseTest, WhatRunsInRealTimeGoesOnAfterAMinutesPauseFromWhereItWas) {
    const RealTimeCase cases[] = {
        {"the pit stop's countdown", [] { Core::UI()->ShowWindow("Meta"); }, PitStopSecondsLeft},
        {"slow motion", [] { Player().GetSlowMotionSystem()->StartSlowMotion(); }, [] { return Time::Scale(); }},
        {"a fade of the time scale", [] { GameManager::Instance->PauseTime(2); }, [] { return Time::Scale(); }},
        {"a stand-in video", [] { Managers::AdsManager::Instance->ShowRewardedVideo("RV_REPAIR"); },
         [] {
             const auto ad = engine::Scenes::FindFirst<plugins::AdScreen>();
             return ad->Owner().Find("Bar/Fill")->Get<engine::Image>()->FillAmount();
         }},
    };
    for (const RealTimeCase& each : cases) {
        SCOPED_TRACE(each.name);
        BootLevel();
        StartRun();
        each.begin();
        RunFor(1);
        const double before = each.reading();
        RunFrames(1);
        const double lastFrame = each.reading() - before;

        PauseFor(60);
        RunFrames(1);
        const double firstFrame = each.reading() - before - lastFrame;
        // One frame moves it as far as the frame before the pause did; the pit stop's clock shows hundredths only.
        EXPECT_NEAR(firstFrame, lastFrame, 0.011);
    }
}

}  // namespace
