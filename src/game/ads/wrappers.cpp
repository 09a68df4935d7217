/*
 * Turns level results into analytics events, and remote values into game switches. Events leave
 * through AdsManager::SendEvent, which drops them until the SDK is up, so nothing here checks or
 * queues them. Numeric switches are held to a range and fall back to a saved value, the game's
 * config or a constant. LoadData must run before the time scale or the red blocks are asked for,
 * since both go through the properties that it binds.
 */
#include "core/core.h"
#include "core/log.h"
#include "core/utility/remote_range.h"
#include "data/data.h"
#include "game/ads/ads_manager.h"
#include "game/ads/fire_base_wrapper.h"
#include "game/ads/qnsdk_wrapper.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/enums.h"
#include "game/flow/progress/levels_helper.h"
#include "sdk/services/remote/remote_config_service.h"

namespace {

using Halvenir::Firebase::IFirebaseRemoteConfigService;
using Halvenir::Utility::RemoteRange;
using Levels::LevelsHelper;
using Managers::AdsManager;

constexpr int DefaultInterstitialsStartLevel = 2;
constexpr float DefaultTimeScale = 1.5f;

/// From a third to twice the packaged speed: beyond it the physics step cannot keep the car on the road, and below it
/// a run all but stands still.
constexpr RemoteRange TimeScaleRange{0.5, 3};
constexpr RemoteRange RacesRange{0, 1000};
// Both 0 and 1 admit the level with index 0, while 1000 holds interstitials back until index 999.
constexpr RemoteRange StartLevelRange{0, 1000};

// The attempt is read at the moment of the call, so a start counted afterwards would go out under
// the previous number. Without level data it is 0.
plugins::Parameters LevelParameters() {
    const auto progress = LevelsHelper::Instance().GetLevelData();
    return {{"level_id", LevelsHelper::Instance().GetCurrentIndex()},
            {"attempt", progress ? progress->StartsCount() : 0}};
}

/// Sends an event such as "level_3_start".
void SendLevelEvent(std::string_view what) {
    const std::string name = fmt::format("level_{0}_{1}", LevelsHelper::Instance().GetCurrentIndex(), what);
    Halvenir::Log::Warning(name);
    AdsManager::SendEvent(name);
}

// None sends nothing here, but SendEndEvent still goes on to its level_end. FinishLap sends its
// own event without a numbered level event.
void SendReasonEvents(EndReason reason) {
    switch (reason) {
        case EndReason::None: return;
        case EndReason::PlayerDestroyedByObstacle:
            AdsManager::SendEvent("KILLED_BY_OBSTACLE");
            return SendLevelEvent("fail");
        case EndReason::PlayerDestroyedByCar: AdsManager::SendEvent("KILLED_BY_CAR"); return SendLevelEvent("fail");
        case EndReason::FinishLap: return AdsManager::SendEvent("FINISH_LAP");
        case EndReason::Win: AdsManager::SendEvent("WIN"); return SendLevelEvent("end");
        case EndReason::BotDestroyedByCar:
        case EndReason::PlayerDead: return SendLevelEvent("fail");
        // The reports have always counted these three as one.
        case EndReason::BotDead:
        case EndReason::BotFirstOnMeta:
        case EndReason::NoFuel: AdsManager::SendEvent("NO_FUEL"); return SendLevelEvent("pitStop");
    }
}

/// Null when it is missing, no number, or out of its range; the last two are logged.
template <class Number>
std::optional<Number> RemoteSwitch(std::string_view key, RemoteRange range) {
    const auto text = IFirebaseRemoteConfigService::Find(key);
    return text ? range.Read<Number>(key, *text) : std::nullopt;
}

}  // namespace

// The index is raised by one before it is compared: with the default of 2, index 0 gives 1 and is
// refused, index 1 gives 2 and passes.
bool QNSDKWrapper::IsInterstitialsAvailable() {
    const int level =
        AdsManager::TryGetFirebaseValue("INTERSTITIALS_START_LEVEL", DefaultInterstitialsStartLevel, StartLevelRange);
    return LevelsHelper::Instance().GetCurrentIndex() + 1 >= level;
}

void QNSDKWrapper::SendStartEvent() {
    AdsManager::SendEvent("level_start", LevelParameters());
    SendLevelEvent("start");
}

void QNSDKWrapper::SendEndEvent(EndReason reason) {
    const auto* named = engine::TypeOf<EndReason>().FindEnumerator(static_cast<std::int64_t>(reason));
    // A number that is no registered enumerator sends nothing at all, not even level_end.
    if (!named) return;
    SendReasonEvents(reason);
    plugins::Parameters parameters = LevelParameters();
    // The enumerator's registered name is what the reports receive, so renaming it there changes
    // the analytics value.
    plugins::Set(parameters, "result", named->name);
    AdsManager::SendEvent("level_end", parameters);
}

void QNSDKWrapper::SendEventUpgrade(const std::string& upgradeName, int currentLvl, int cost,
                                    const std::string& currency) {
    // The level becomes part of the name: "motor" at level 3 is sent as "motor_3".
    AdsManager::SendEvent("upgrade", {{"upgrade_name", fmt::format("{0}_{1}", upgradeName, currentLvl)},
                                      {"upgrade_currency", currency},
                                      {"upgrade_cost", cost}});
}

void QNSDKWrapper::GameOverByRedTrigger() {
    AdsManager::SendEvent("RED_TRIGGER");
}

// The defaults serve until a remote value has been saved. The key strings identify the saved
// values, so a changed key starts again from its default.
void FireBaseWrapper::LoadData() {
    InitedTimeScale = false;
    last_timeScale = Core::Data()->GetProperty<float>("FireBaseWrapper_last_timeScale", DefaultTimeScale);
    last_enable_redBlocks = Core::Data()->GetProperty<bool>("FireBaseWrapper_enable_redBlocks", true);
}

float FireBaseWrapper::GetTimeScale() {
    if (const auto remote = RemoteSwitch<float>("TIME_SCALE", TimeScaleRange)) {
        InitedTimeScale = true;
        last_timeScale->SetValue(*remote);
        return *remote;
    }
    const float stored = last_timeScale->Value();
    // Zero is tested before the range, which would otherwise turn it into the default. A stored 5
    // lies outside the range and gives 1.5.
    if (stored == 0) return engine::Time::Scale();
    // An earlier build stored any number that it was sent.
    return TimeScaleRange.Admits("TIME_SCALE", stored) ? stored : DefaultTimeScale;
}

bool FireBaseWrapper::CheckIf_EnableRedBlocks() {
    if (const auto remote = IFirebaseRemoteConfigService::Find("ENABLE_REDBLOCKS")) {
        // The comparison is exact: "TRUE" switches the blocks on, any other text, "true" included,
        // saves them as off.
        last_enable_redBlocks->SetValue(*remote == "TRUE");
    }
    return last_enable_redBlocks->Value();
}

bool FireBaseWrapper::CheckIf_EnableCamerasButtons() {
    const auto remote = RemoteSwitch<std::int16_t>("ENABLE_CAMERAS_AFTER_X_GAMES", RacesRange);
    // The optional is tested, not its number, so a remote 0 counts and shows the buttons from the
    // start. With a threshold of 3, the third race is the first to pass.
    const int threshold = remote ? *remote : GameManager::Instance->Config()->EnableCamerasAfterRaces();
    return LevelsHelper::Instance().GetTotalCountRaces() >= threshold;
}
