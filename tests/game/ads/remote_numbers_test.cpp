#include "core/config/config.h"
#include "engine/platform/files.h"
#include "game/ads/ads_manager.h"
#include "game/ads/fire_base_wrapper.h"
#include "game/ads/qnsdk_wrapper.h"
#include "game/flow/progress/levels_helper.h"
#include "game/screens/extras/notification_service.h"
#include "game/support/game_test.h"
#include "sdk/plugins/stand_ins/settings.h"
#include "sdk/services/remote/remote_config_service.h"

namespace {

using namespace testing;
using Halvenir::Firebase::IFirebaseRemoteConfigService;
using Notifications::NotificationsConfig;

class RemoteNumbersTest : public GameTest {
protected:
    /// Serves this pair beside the packaged ones from now on, and waits until the game has read them.
    void Fetch(std::string_view key, std::string_view text) {
        const std::string file = fmt::format(R"({{"{}": "{}"}})", key, text);
        ASSERT_FALSE(engine::WriteFileAtomically(DataFolder() / "remote_values.json", file));
        int loads = 0;
        IFirebaseRemoteConfigService::RemoteConfigLoadingSucceeded.Add(&listener, [&] { ++loads; });
        Core::GetService<IFirebaseRemoteConfigService>()->FetchRemoteConfig();
        WaitFor(
            "the remote values", [&] { return loads > 0; }, 10);
        IFirebaseRemoteConfigService::RemoteConfigLoadingSucceeded.RemoveAll(&listener);
    }

    /// Asks for an interstitial, which the player skips, and answers whether it came too soon after the last one.
    bool IsInterstitialRefused() {
        const engine::Task<> show = Managers::AdsManager::Instance->Task_ShowInterstitial("ANY");
        const bool isRefused = show.IsDone();
        WaitFor(
            "the interstitial", [&] { return show.IsDone(); }, 10);
        return isRefused;
    }

private:
    engine::Tracked listener;
};

// A remote number is used only when it is one and lies in its range; otherwise it is logged with its key, and the
// value in force stays. The rows of one key run in order, so that a refused row shows what the row before it set.
TEST_F(RemoteNumbersTest, ARemoteNumberIsUsedOnlyWithinItsRangeAndOtherwiseLeavesTheValueInForce) {
    BootLevel();
    plugins::StandInSettings::Current().interstitial.viewer = plugins::Viewer::Skips;
    const auto notifications =
        Core::Config()->GetDeserializedPropertyTree<NotificationsConfig>(NotificationsConfig::ConfigKey);
    // What each key steers, as a number; a switch reads 1 when it is on.
    const std::map<std::string_view, std::function<double()>> readings = {
        {"INTERSTITIALS_MIN_TIME", [this] { return IsInterstitialRefused(); }},
        {"INTERSTITIALS_START_LEVEL",
         [] {
             // Outside the main list of levels, where only a start level of 0 or less lets interstitials come.
             Levels::LevelsHelper& levels = Levels::LevelsHelper::Instance();
             const std::string played = levels.CurrentLevelId();
             levels.SetCurrentLevelId("");
             const bool isAvailable = QNSDKWrapper::IsInterstitialsAvailable();
             levels.SetCurrentLevelId(played);
             return isAvailable;
         }},
        {"ENABLE_CAMERAS_AFTER_X_GAMES", [] { return FireBaseWrapper::CheckIf_EnableCamerasButtons(); }},
        {"TIME_SCALE", [] { return FireBaseWrapper::GetTimeScale(); }},
        {"NOTIFICATIONS_MORNING_HOUR", [&] { return notifications->MorningHour(); }},
        {"NOTIFICATIONS_NIGHT_HOUR", [&] { return notifications->NightHour(); }},
    };
    // The interval is counted from the first load at the start, a few seconds ago. No race has been run, so the
    // cameras come from a threshold of 0 on, and their packaged threshold of 2 leaves them off.
    struct Row {
        std::string_view key;
        std::string_view text;
        bool isUsed;
        double reading;
    };
    const Row rows[] = {
        {"INTERSTITIALS_MIN_TIME", "86400", true, 1},
        {"INTERSTITIALS_MIN_TIME", "-1", false, 1},
        {"INTERSTITIALS_MIN_TIME", "abc", false, 1},
        {"INTERSTITIALS_MIN_TIME", "0", true, 0},
        {"INTERSTITIALS_MIN_TIME", "86401", false, 0},
        {"INTERSTITIALS_START_LEVEL", "0", true, 1},
        {"INTERSTITIALS_START_LEVEL", "-1", false, 0},
        {"INTERSTITIALS_START_LEVEL", "0x2", false, 0},
        {"INTERSTITIALS_START_LEVEL", "1000", true, 0},
        {"ENABLE_CAMERAS_AFTER_X_GAMES", "0", true, 1},
        {"ENABLE_CAMERAS_AFTER_X_GAMES", "-1", false, 0},
        {"ENABLE_CAMERAS_AFTER_X_GAMES", "soon", false, 0},
        {"ENABLE_CAMERAS_AFTER_X_GAMES", "1000", true, 0},
        {"TIME_SCALE", "1.25", true, 1.25},
        {"TIME_SCALE", "abc", false, 1.25},
        {"TIME_SCALE", "", false, 1.25},
        {"TIME_SCALE", "NaN", false, 1.25},
        {"TIME_SCALE", "inf", false, 1.25},
        {"TIME_SCALE", "1e400", false, 1.25},
        {"TIME_SCALE", "0x2", false, 1.25},
        {"TIME_SCALE", "1,5", false, 1.25},
        {"TIME_SCALE", "3.01", false, 1.25},
        {"TIME_SCALE", "0.5", true, 0.5},
        {"NOTIFICATIONS_MORNING_HOUR", "7", true, 7},
        {"NOTIFICATIONS_MORNING_HOUR", "early", false, 7},
        {"NOTIFICATIONS_MORNING_HOUR", "-1", false, 7},
        {"NOTIFICATIONS_MORNING_HOUR", "0", true, 0},
        {"NOTIFICATIONS_NIGHT_HOUR", "23", true, 23},
        {"NOTIFICATIONS_NIGHT_HOUR", "24", false, 23},
    };
    for (const auto& [key, text, isUsed, reading] : rows) {
        SCOPED_TRACE(fmt::format("{} \"{}\"", key, text));
        Fetch(key, text);
        EXPECT_FLOAT_EQ(readings.at(key)(), reading);
        const auto namesKey = Contains(HasSubstr(fmt::format("The remote value {} is ", key)));
        if (isUsed) {
            EXPECT_THAT(log.TakeErrors(), Not(namesKey));
        } else {
            EXPECT_THAT(log.TakeErrors(), namesKey);
        }
    }
}

}  // namespace
