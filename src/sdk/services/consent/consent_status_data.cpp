/*
 * Keeps consent statuses in a store chosen by type name and joins them with the device's own
 * answer on the advertising identifier. Callers await WaitForInitialization before they read, then
 * set one type at a time and ask for a save. When the controller has no store, reads that need it
 * give Unknown, writes are dropped and a save reports false.
 */
#include "sdk/services/consent/consent_status_data.h"

#include "core/core.h"
#include "core/exceptions.h"
#include "core/log.h"
#include "core/utility/reflection_utility.h"
#include "data/data.h"
#include "engine/platform/key_value_store.h"
#include "sdk/services/identity/advertising_id_service.h"

namespace Halvenir::Privacy::Data {

namespace {

using AdvertisingId::IAdvertisingIdService;

/// Null, after an error, when there is no place for it.
std::shared_ptr<SmartProperty<ConsentStatus>> PropertyOf(ConsentType type) {
    const auto data = Core::Data();
    if (!data) {
        Log::ErrorFormat("{0} not found. Make sure Data module is installed when using '{1}'.", "IDataService",
                         "DataServiceConsentStatusData");
        return nullptr;
    }
    if (data->DefaultLocalContainerKey().empty()) {
        Log::ErrorFormat("{0} requires '{1}' to be set. Setting/Getting status of consents will not work.",
                         "DataServiceConsentStatusData", "DefaultLocalContainerKey");
        return nullptr;
    }
    // The type's name is part of the saved key, so changing what ToString gives for it leaves the
    // earlier answer behind under the old key.
    return data->GetProperty<ConsentStatus>(ConsentStatusDataUtility::GetConsentStatusPrefKey(type),
                                            ConsentStatus::Unknown, data->DefaultLocalContainerKey());
}

// True only while the container exists but is not initialized. Without the service or the
// container it is false, so a wait ends at once instead of never.
bool IsContainerLoading() {
    const auto data = Core::Data();
    return data && data->HasContainer(data->DefaultLocalContainerKey()) &&
           !data->IsContainerInitialized(data->DefaultLocalContainerKey());
}

}  // namespace

DataServiceConsentStatusData::DataServiceConsentStatusData() {
    if (Core::Data()) return;
    Exceptions::Throw(std::logic_error(
        "DataServiceConsentStatusData requires Data module that is not installed. Either install Data module or change "
        "'$consentStatusDataTypeName' in '$ConsentConfigNode'."));
}

engine::Task<> DataServiceConsentStatusData::WaitForInitialization() {
    co_await engine::Until([] { return !IsContainerLoading(); });
}

ConsentStatus DataServiceConsentStatusData::GetConsentStatus(ConsentType type) const {
    const auto property = PropertyOf(type);
    return property ? property->Value() : ConsentStatus::Unknown;
}

void DataServiceConsentStatusData::SetConsentStatus(ConsentType type, ConsentStatus status) {
    if (const auto property = PropertyOf(type)) property->SetValue(status);
}

engine::Task<bool> DataServiceConsentStatusData::SaveConsentStatuses() {
    // The callback holds its own copy of the source, so it can finish the task after this function
    // has returned.
    const engine::TaskSource<bool> saved;
    if (const auto data = Core::Data()) {
        data->Save(data->DefaultLocalContainerKey(),
                   [saved](const std::string&, bool hasSucceeded) { saved.Complete(hasSucceeded); });
    } else {
        // No callback will come on this path, so the task is completed here; whoever awaits it
        // would otherwise never resume.
        saved.Complete(false);
    }
    return saved.GetTask();
}

engine::Task<> KeystashConsentStatusData::WaitForInitialization() {
    co_return;
}

ConsentStatus KeystashConsentStatusData::GetConsentStatus(ConsentType type) const {
    const std::string key = ConsentStatusDataUtility::GetConsentStatusPrefKey(type);
    // Statuses are stored as plain integers, which makes the numeric values of ConsentStatus part
    // of the saved format: renumbering them would change the meaning of stored answers.
    return static_cast<ConsentStatus>(engine::KeyValueStore::GetInt(key));
}

void KeystashConsentStatusData::SetConsentStatus(ConsentType type, ConsentStatus status) {
    engine::KeyValueStore::SetInt(ConsentStatusDataUtility::GetConsentStatusPrefKey(type), static_cast<int>(status));
}

engine::Task<bool> KeystashConsentStatusData::SaveConsentStatuses() {
    co_return true;
}

ConsentStatusController::ConsentStatusController(const std::string& storeTypeName)
    : consentStatusData(Utility::ReflectionUtility::CreateInstance<IConsentStatusData>(storeTypeName)) {
    if (!consentStatusData) {
        Log::ErrorFormat("{0} could not create instance of '{1}'. Consent statuses won't be saved. Check '{2}'",
                         "ConsentStatusController", storeTypeName, "ConsentConfigNode");
    }
    if (const auto advertisingId = Core::GetService<IAdvertisingIdService>()) {
        // The service's event carries just a status, so the type is added here. A service that
        // appears after construction is not heard.
        advertisingId->ConsentStatusChanged.Add(this, [this](ConsentStatus status) {
            ConsentStatusChanged.Raise(ConsentType::AdvertisingIdentifier, status);
        });
    }
}

engine::Task<> ConsentStatusController::WaitForInitialization() {
    if (auto* advertisingId = Core::GetService<IAdvertisingIdService>().get()) {
        co_await advertisingId->GetAdvertisingIdInfoAsync();
    }
    if (consentStatusData) co_await consentStatusData->WaitForInitialization();
}

ConsentStatus ConsentStatusController::GetConsentStatus(ConsentType type) const {
    // This tests equality, not a contained flag: a mask that joins the advertising identifier with
    // another type would go to the store, so pass a single type.
    if (type == ConsentType::AdvertisingIdentifier) {
        const auto advertisingId = Core::GetService<IAdvertisingIdService>();
        return advertisingId ? advertisingId->GetCachedConsentStatus() : ConsentStatus::Unknown;
    }
    return consentStatusData ? consentStatusData->GetConsentStatus(type) : ConsentStatus::Unknown;
}

void ConsentStatusController::SetConsentStatus(ConsentType type, ConsentStatus status) {
    if (consentStatusData) consentStatusData->SetConsentStatus(type, status);
}

engine::Task<bool> ConsentStatusController::SaveConsentStatuses() {
    if (!consentStatusData) co_return false;
    co_return co_await consentStatusData->SaveConsentStatuses();
}

}  // namespace Halvenir::Privacy::Data
