#pragma once

#include <memory>
#include <optional>

#include "core/services/core_service.h"
#include "engine/async/task.h"

namespace Halvenir::Advertisements {

/// The advertising identifier, without a word on consent.
struct AdvertisingIdentifierStatus {
    std::string advertisingIdentifier;
    std::string errorMessage;
    bool isSupported = false;
};

/// Asks a platform for the identifier, one request at a time.
class AdvertisingIdentifierStatusProvider : public engine::Tracked {
public:
    engine::Task<AdvertisingIdentifierStatus> GetAdvertisingIdentifierStatus();

protected:
    virtual engine::Task<AdvertisingIdentifierStatus> RequestAdvertisingIdentifierStatus() = 0;

private:
    engine::Task<AdvertisingIdentifierStatus> request;
};

/// Asks the device plug-in.
class AndroidAdvertisingIdentifierStatusProvider final : public AdvertisingIdentifierStatusProvider {
public:
    static void Describe(engine::Type<AndroidAdvertisingIdentifierStatusProvider>& type) {
        type.Base<AdvertisingIdentifierStatusProvider>();
    }

private:
    engine::Task<AdvertisingIdentifierStatus> RequestAdvertisingIdentifierStatus() override;
};

/// The older and simpler sibling of `IAdvertisingIdService`.
class IAdvertisementsService : public virtual ICoreService {
public:
    static void Describe(engine::Type<IAdvertisementsService>& type);

    /// None on a platform without a provider.
    virtual engine::Task<std::optional<AdvertisingIdentifierStatus>> GetAdvertisingIdentifierStatusAsync() = 0;
};

/// Asks the first provider that is registered.
class AdvertisementsService final : public CoreService, public IAdvertisementsService {
public:
    static void Describe(engine::Type<AdvertisementsService>& type);

    AdvertisementsService();

    engine::Task<std::optional<AdvertisingIdentifierStatus>> GetAdvertisingIdentifierStatusAsync() override;

private:
    std::shared_ptr<AdvertisingIdentifierStatusProvider> advertisingIdentifierStatusProvider;
};

}  // namespace Halvenir::Advertisements
