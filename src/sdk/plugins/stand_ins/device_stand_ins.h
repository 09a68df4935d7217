#pragma once

#include "sdk/plugins/device.h"
#include "sdk/plugins/notifications.h"

namespace plugins {

/// Answers from the stand-ins' settings, and from the desktop's locale.
class DeviceStandIn final : public Device, public engine::Tracked {
public:
    std::string ApplicationIdentifier() const override { return "com.example.scrapline"; }
    engine::Task<AdvertisingIdAnswer> FetchAdvertisingId() override;
    Locale DefaultLocale() const override;
    std::string IsoCountry() const override;
    engine::Vec2 DotsPerInch() const override;
    bool IsInstalled(std::string_view package) const override;
    void OpenWifiSettings() override;
};

/// Keeps the counts of notifications in the stand-ins' settings.
class LocalNotificationsStandIn final : public LocalNotifications {
public:
    void CancelScheduled() override;
    void CancelDisplayed() override;
};

/// Serves the pairs of a packaged file, with those of a file in the data folder laid over them at each fetch.
class RemoteValuesStandIn final : public RemoteValues, public engine::Tracked {
public:
    /// In the content folder "sdk/", and in the data folder.
    static constexpr std::string_view FileName = "remote_values.json";

    void Initialize(std::int64_t) override { StartUp(); }
    void Fetch() override;

private:
    engine::Task<> StartUp();
    engine::Task<> Answer();

    bool isFetching = false;
};

/// Shows the privacy popup on a canvas of its own.
class PrivacyPopupStandIn final : public PrivacyPopup, public engine::Tracked {
public:
    void Configure(bool value) override { holdsGame = value; }
    void Show(const PrivacyNotice& notice) override;

private:
    engine::Task<> Run(PrivacyNotice notice);

    bool holdsGame = true;
    bool isShowing = false;
};

}  // namespace plugins
