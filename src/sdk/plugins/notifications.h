#pragma once

namespace plugins {

/// The notifications that the system holds for the application, also from an earlier installation.
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;

    virtual void CancelScheduled() = 0;
    virtual void CancelDisplayed() = 0;
};

}  // namespace plugins
