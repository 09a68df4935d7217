/*
 * Clears the game's local notifications from the device and keeps a register of texts by their
 * fire time. NotificationsConfig supplies the hours and the trackers, and a loaded remote config
 * can replace the hours while the game runs. A tracker takes part by calling RegisterNotification
 * on the service that is passed to it, with a localization key and a local time. The service
 * follows application events through handlers that it adds in OnInitialize.
 */
#include "game/screens/extras/notification_service.h"

#include <algorithm>
#include <ctime>
#include <typeindex>

#include "core/config/config.h"
#include "core/core.h"
#include "core/host/frame_hook_host.h"
#include "core/log.h"
#include "core/utility/remote_range.h"
#include "engine/math/random.h"
#include "engine/runtime/time.h"
#include "sdk/plugins/phone.h"
#include "sdk/services/remote/remote_config_service.h"
#include "ui/localization/localization.h"

using Halvenir::Log;
using Halvenir::Firebase::IFirebaseRemoteConfigService;

namespace Notifications {
namespace {

constexpr std::chrono::hours Absence{18};

engine::DateTime LocalNow() {
    const engine::DateTime now = engine::Time::UtcNow();
    const std::time_t seconds = std::chrono::floor<std::chrono::seconds>(now.ToCalendar().time_since_epoch()).count();
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff is the number of seconds east of UTC, daylight saving included. With an offset of
    // 7200, 12:00 UTC becomes 14:00; west of Greenwich the offset is negative.
    return now + std::chrono::seconds(local.tm_gmtoff);
}

void ReadHour(const plugins::TextMap& values, const std::string& key, int& hour) {
    constexpr Halvenir::Utility::RemoteRange HourRange{0, 23};
    const auto found = values.find(key);
    if (found == values.end()) return;
    // A missing key, or a read that yields nothing, leaves the hour as it was, so the config's own
    // value stays in force.
    hour = HourRange.Read<int>(key, found->second).value_or(hour);
}

}  // namespace

void INotificationTracker::Describe(engine::Type<INotificationTracker>& type) {
    type.Abstract();
    type.Field("message", &INotificationTracker::message);
}

void AbsenceReminder::Describe(engine::Type<AbsenceReminder>& type) {
    type.Base<INotificationTracker>();
}

void AbsenceReminder::RegisterNotifications(NotificationService& service) const {
    // Counts from the moment of the call: registered at 20:00 local time, the reminder is due at
    // 14:00 on the next day.
    service.RegisterNotification(Message(), LocalNow() + Absence);
}

void IdleRepairNotification::Describe(engine::Type<IdleRepairNotification>& type) {
    type.Base<INotificationTracker>();
}

void NotificationsConfig::Describe(engine::Type<NotificationsConfig>& type) {
    type.Base<SerializedConfigNode>();
    type.Field("morningHour", &NotificationsConfig::morningHour);
    type.Field("morningHourKey", &NotificationsConfig::morningHourKey);
    type.Field("nightHour", &NotificationsConfig::nightHour);
    type.Field("nightHourKey", &NotificationsConfig::nightHourKey);
    type.Field("trackers", &NotificationsConfig::trackers);
}

void NotificationsConfig::ReadHours(const plugins::TextMap& values) {
    ReadHour(values, morningHourKey, morningHour);
    ReadHour(values, nightHourKey, nightHour);
}

std::vector<std::shared_ptr<INotificationTracker>> NotificationsConfig::Trackers() const {
    engine::OrderedMap<std::type_index, std::vector<std::shared_ptr<INotificationTracker>>> byKind;
    for (const auto& tracker : trackers) {
        // The dereferenced object gives its actual class, whereas typeid of the pointer would put
        // all trackers in one group. Empty entries are passed over, as typeid throws on a
        // dereferenced null pointer.
        if (const INotificationTracker* source = tracker.get()) byKind[typeid(*source)].push_back(tracker);
    }
    std::vector<std::shared_ptr<INotificationTracker>> picked;
    for (const auto& [kind, sources] : byKind) {
        // A group comes into being only when a tracker is added to it, so there is at least one to
        // pick from. Two AbsenceReminders and one IdleRepairNotification give two picks, one of
        // each kind.
        picked.push_back(sources[engine::Random.Range(0, static_cast<int>(sources.size()))]);
    }
    return picked;
}

void NotificationService::Describe(engine::Type<NotificationService>& type) {
    type.Base<CoreService>();
}

void NotificationService::OnInitialize() {
    // Loaded before the handlers are added, because OnRemoteConfigLoaded writes the hours into
    // this object.
    config = Core::Config()->GetDeserializedPropertyTree<NotificationsConfig>(NotificationsConfig::ConfigKey);
    ClearNotifications();
    IFirebaseRemoteConfigService::RemoteConfigLoadingSucceeded.Add(this, &NotificationService::OnRemoteConfigLoaded);
    Core::FrameHookHost()->ApplicationPause.Add(this, &NotificationService::OnApplicationPause);
    Core::FrameHookHost()->ApplicationQuit.Add(this, &NotificationService::OnApplicationQuit);
    Log::Info("NotificationsController IsInitialized");
}

void NotificationService::OnDeinitialize() {
    // The event is static and does not end with this service, so the handler has to be taken off,
    // or a later load would call into a service that is gone.
    IFirebaseRemoteConfigService::RemoteConfigLoadingSucceeded.RemoveAll(this);
}

void NotificationService::ClearNotifications() {
    // Displayed notifications have already fired and scheduled ones are still to come, so each
    // kind needs its own call. The register in registeredNotifications is not touched.
    plugins::LocalNotifications& notifications = plugins::Phone::Current().notifications;
    notifications.CancelDisplayed();
    notifications.CancelScheduled();
}

void NotificationService::RegisterNotification(const std::string& localizationKey, engine::DateTime fireTime) {
    // The text is looked up now and stored as a plain string, so a later change of language does
    // not reach it. The lookup takes place even if the time is already taken.
    registeredNotifications.try_emplace(fireTime, Core::Localization()->GetString(localizationKey));
}

void NotificationService::OnRemoteConfigLoaded(const plugins::TextMap& values) {
    config->ReadHours(values);
    Log::InfoFormat("NotificationsController NOTIFICATIONS_MORNING_HOUR : {0}", config->MorningHour());
    Log::InfoFormat("NotificationsController NOTIFICATIONS_NIGHT_HOUR : {0}", config->NightHour());
}

// Runs both when the game is paused and when it resumes; the flag only goes to the log.
void NotificationService::OnApplicationPause(bool isPaused) {
    Log::InfoFormat("NotificationsController OnApplicationPause({0})", isPaused);
    ClearNotifications();
}

void NotificationService::OnApplicationQuit() {
    Log::Info("NotificationsController OnApplicationQuit");
    ClearNotifications();
}

}  // namespace Notifications
