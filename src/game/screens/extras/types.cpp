/*
 * Registers the classes of the extra screens in one type module, each under a fixed string name.
 */
#include "game/screens/extras/types.h"

#include "game/screens/extras/advert_window.h"
#include "game/screens/extras/notification_service.h"
#include "game/screens/extras/tests_buttons.h"

void RegisterExtraTypes() {
    using namespace Notifications;
    // The strings spell out the Notifications prefix that the using directive lets the template
    // arguments drop, so they do not change with it.
    engine::TypeModule types("Assembly-Gamecode");
    types.Add<UI::AdvertWindow>("UI.AdvertWindow");
    types.Add<TestsButtons>("TestsButtons");
    types.Add<INotificationTracker>("Notifications.INotificationTracker");
    types.Add<AbsenceReminder>("Notifications.AbsenceReminder");
    types.Add<IdleRepairNotification>("Notifications.IdleRepairNotification");
    types.Add<NotificationsConfig>("Notifications.NotificationsConfig");
    types.Add<NotificationService>("Notifications.NotificationService");
}
