#pragma once

#include "engine/async/task.h"
#include "engine/math/vector.h"
#include "engine/runtime/event.h"
#include "sdk/plugins/parameters.h"

namespace plugins {

/// The device's answer about its advertising identifier.
struct AdvertisingIdAnswer {
    std::string id;
    bool isTrackingLimited = false;
    std::string errorMessage;
};

/// Codes as the system gives them, unchecked; either may be empty.
struct Locale {
    std::string language;
    std::string country;
};

/// What the operating system tells about the device.
class Device {
public:
    virtual ~Device() = default;

    virtual std::string ApplicationIdentifier() const = 0;
    virtual engine::Task<AdvertisingIdAnswer> FetchAdvertisingId() = 0;
    virtual Locale DefaultLocale() const = 0;
    /// Three letters, or empty.
    virtual std::string IsoCountry() const = 0;
    /// Zero when the display does not say.
    virtual engine::Vec2 DotsPerInch() const = 0;
    virtual bool IsInstalled(std::string_view package) const = 0;
    virtual void OpenWifiSettings() = 0;
};

/// The plug-in that fetches the remote values.
class RemoteValues {
public:
    virtual ~RemoteValues() = default;

    virtual void Initialize(std::int64_t minimumFetchSeconds) = 0;
    /// Fetches that overlap share one answer.
    virtual void Fetch() = 0;

    engine::Event<> Initialized;
    engine::Event<const TextMap&> FetchSucceeded;
    engine::Event<> FetchFailed;
};

/// Everything that the privacy popup says.
struct PrivacyNotice {
    std::string title;
    std::string body;
    std::string termsOfServiceLabel;
    std::string privacyPolicyLabel;
    std::string acceptLabel;
    std::string termsOfServiceUrl;
    std::string privacyPolicyUrl;
    /// For a player who tries to leave without accepting. Empty when there is nothing left to accept: then the player
    /// may leave.
    std::string cancelMessage;
};

/// The modal popup with the legal texts. It closes when the player accepts, or leaves a notice without a cancel
/// message, and then sends `ClosedMessage` to the scene object `ReceiverName`.
class PrivacyPopup {
public:
    static constexpr std::string_view ReceiverName = "core_default_pp_tos_view";
    static constexpr std::string_view ClosedMessage = "NativePopupClosed";

    virtual ~PrivacyPopup() = default;

    virtual void Configure(bool holdsGame) = 0;
    /// Does nothing while it is showing.
    virtual void Show(const PrivacyNotice& notice) = 0;
};

}  // namespace plugins
