#pragma once

#include <optional>

#include "core/services/core_service.h"
#include "engine/async/task.h"
#include "sdk/services/consent/consent.h"

namespace Halvenir::AdvertisingId {

/// The device's advertising identifier. Its consent is `Denied` when the player has limited ad tracking.
struct AdvertisingIdInfo {
    bool isSupported = false;
    std::string id;
    Privacy::ConsentStatus consentStatus = Privacy::ConsentStatus::Unknown;
    std::string errorMessage;
};

/// Asks the device for its advertising identifier.
class IAdvertisingIdService : public virtual ICoreService {
public:
    static void Describe(engine::Type<IAdvertisingIdService>& type);

    /// Asks anew, unless a query is under way: then it shares that one's answer.
    virtual engine::Task<AdvertisingIdInfo> GetAdvertisingIdInfoAsync() = 0;
    /// `Unknown` until the first answer.
    virtual Privacy::ConsentStatus GetCachedConsentStatus() const = 0;

    engine::Event<Privacy::ConsentStatus> ConsentStatusChanged;
};

/// What the service does on every platform.
class AdvertisingIdService : public CoreService, public IAdvertisingIdService {
public:
    static void Describe(engine::Type<AdvertisingIdService>& type);

    engine::Task<AdvertisingIdInfo> GetAdvertisingIdInfoAsync() override;
    Privacy::ConsentStatus GetCachedConsentStatus() const override { return cachedConsentStatus; }

protected:
    /// Starts the platform's query, which ends in `OnAdvertisingIdInfoReceived`.
    virtual void FetchAdvertisingIdInfo() = 0;
    void OnAdvertisingIdInfoReceived(const AdvertisingIdInfo& info);

private:
    std::optional<engine::TaskSource<AdvertisingIdInfo>> pendingQuery;
    Privacy::ConsentStatus cachedConsentStatus = Privacy::ConsentStatus::Unknown;
};

namespace Android {

/// Takes the identifier from the device plug-in.
class AndroidAdvertisingIdService final : public AdvertisingIdService {
public:
    static void Describe(engine::Type<AndroidAdvertisingIdService>& type) { type.Base<AdvertisingIdService>(); }

private:
    void FetchAdvertisingIdInfo() override;
    engine::Task<> Query();
};

}  // namespace Android

}  // namespace Halvenir::AdvertisingId
