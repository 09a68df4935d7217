#pragma once

#include <map>

#include "core/config/config_node.h"
#include "core/services/core_service.h"
#include "engine/runtime/date_time.h"
#include "sdk/plugins/parameters.h"

namespace Notifications {

class NotificationService;

/// A source of local notifications.
class INotificationTracker {
public:
    static void Describe(engine::Type<INotificationTracker>& type);

    virtual ~INotificationTracker() = default;

    /// The localization key of its text.
    const std::string& Message() const { return message; }
    virtual void RegisterNotifications(NotificationService& service) const = 0;

private:
    std::string message;
};

/// Calls back a player who has stayed away.
class AbsenceReminder final : public INotificationTracker {
public:
    static void Describe(engine::Type<AbsenceReminder>& type);

    void RegisterNotifications(NotificationService& service) const override;
};

/// For repairs that finish while the player is away, of which the game has none.
class IdleRepairNotification final : public INotificationTracker {
public:
    static void Describe(engine::Type<IdleRepairNotification>& type);

    void RegisterNotifications(NotificationService&) const override {}
};

/// The hours of the day in which a notification may fire, and the sources of notifications.
class NotificationsConfig final : public Halvenir::Config::SerializedConfigNode {
public:
    static void Describe(engine::Type<NotificationsConfig>& type);

    static constexpr const char* ConfigKey = "NotificationsConfig";

    std::string Key() const override { return ConfigKey; }
    /// One source of each kind, picked at random where there are several.
    std::vector<std::shared_ptr<INotificationTracker>> Trackers() const;
    int MorningHour() const { return morningHour; }
    int NightHour() const { return nightHour; }
    /// Takes the hours that remote values give under their keys. One that is no number counts as 0.
    void ReadHours(const plugins::TextMap& values);

private:
    int morningHour = 10;
    std::string morningHourKey = "NOTIFICATIONS_MORNING_HOUR";
    int nightHour = 22;
    std::string nightHourKey = "NOTIFICATIONS_NIGHT_HOUR";
    std::vector<std::shared_ptr<INotificationTracker>> trackers;
};

/// Keeps the device free of the game's notifications: it cancels them at the start, at each pause and resumption and
/// at the end, and schedules none.
class NotificationService final : public Halvenir::CoreService {
public:
    static void Describe(engine::Type<NotificationService>& type);

    static void ClearNotifications();
    /// The time is local. One that is taken keeps its text.
    void RegisterNotification(const std::string& localizationKey, engine::DateTime fireTime);
    const std::map<engine::DateTime, std::string>& RegisteredNotifications() const { return registeredNotifications; }

private:
    void OnInitialize() override;
    void OnDeinitialize() override;

    void OnRemoteConfigLoaded(const plugins::TextMap& values);
    void OnApplicationPause(bool isPaused);
    void OnApplicationQuit();

    std::shared_ptr<NotificationsConfig> config;
    std::map<engine::DateTime, std::string> registeredNotifications;
};

}  // namespace Notifications
