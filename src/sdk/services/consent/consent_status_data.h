#pragma once

#include <memory>

#include "engine/async/task.h"
#include "engine/reflection/type.h"
#include "engine/runtime/event.h"
#include "sdk/services/consent/consent.h"

namespace Halvenir::Privacy::Data {

/// The stored form that all stores share.
class ConsentStatusDataUtility {
public:
    static std::string GetConsentStatusPrefKey(ConsentType type) { return "consent_status_" + ToString(type); }
};

/// A place where the statuses of single types outlast the application.
class IConsentStatusData : public engine::Tracked {
public:
    static void Describe(engine::Type<IConsentStatusData>& type) { type.Interface(); }

    virtual engine::Task<> WaitForInitialization() = 0;
    virtual ConsentStatus GetConsentStatus(ConsentType type) const = 0;
    virtual void SetConsentStatus(ConsentType type, ConsentStatus status) = 0;
    virtual engine::Task<bool> SaveConsentStatuses() = 0;
};

/// Keeps the statuses in the data service's default local container.
class DataServiceConsentStatusData final : public IConsentStatusData {
public:
    static void Describe(engine::Type<DataServiceConsentStatusData>& type) { type.Base<IConsentStatusData>(); }

    DataServiceConsentStatusData();

    engine::Task<> WaitForInitialization() override;
    ConsentStatus GetConsentStatus(ConsentType type) const override;
    void SetConsentStatus(ConsentType type, ConsentStatus status) override;
    engine::Task<bool> SaveConsentStatuses() override;
};

/// Keeps the statuses in the engine's key-value store, which is written at its own times.
class KeystashConsentStatusData final : public IConsentStatusData {
public:
    static void Describe(engine::Type<KeystashConsentStatusData>& type) { type.Base<IConsentStatusData>(); }

    engine::Task<> WaitForInitialization() override;
    ConsentStatus GetConsentStatus(ConsentType type) const override;
    void SetConsentStatus(ConsentType type, ConsentStatus status) override;
    engine::Task<bool> SaveConsentStatuses() override;
};

/// Joins the two sources of statuses: the device for the advertising identifier, and a store for all the rest.
class ConsentStatusController final : public engine::Tracked {
public:
    /// Without such a store nothing is kept.
    explicit ConsentStatusController(const std::string& storeTypeName);

    /// Until the device has answered and the store can be read.
    engine::Task<> WaitForInitialization();
    ConsentStatus GetConsentStatus(ConsentType type) const;
    void SetConsentStatus(ConsentType type, ConsentStatus status);
    engine::Task<bool> SaveConsentStatuses();

    /// Only for the advertising identifier.
    engine::Event<ConsentType, ConsentStatus> ConsentStatusChanged;

private:
    std::shared_ptr<IConsentStatusData> consentStatusData;
};

}  // namespace Halvenir::Privacy::Data
