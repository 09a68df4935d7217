#pragma once

#include "sdk/plugins/device.h"
#include "sdk/plugins/mediation.h"
#include "sdk/plugins/notifications.h"
#include "sdk/plugins/reporting.h"

namespace plugins {

/// The phone's plug-ins, which last as long as the application. Each answers on the main thread, on a later frame.
struct Phone {
    /// A port to a phone defines this anew; on the desktop it gives the stand-ins.
    static Phone& Current();

    Mediation& mediation;
    Analytics& analytics;
    CrashReports& crashReports;
    Attribution& attribution;
    Social& social;
    RemoteValues& remoteValues;
    PrivacyPopup& privacyPopup;
    Device& device;
    LocalNotifications& notifications;
};

}  // namespace plugins
