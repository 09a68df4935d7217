/*
 * Fetches the advertising identifier through a platform provider that the service finds by
 * reflection when it is constructed. Calls go from the service to the provider, which shares one
 * running request among its callers, and on to the device plug-in.
 */
#include "sdk/services/identity/advertisements_service.h"

#include "core/log.h"
#include "core/utility/reflection_utility.h"
#include "sdk/plugins/phone.h"

namespace Halvenir::Advertisements {

engine::Task<AdvertisingIdentifierStatus> AdvertisingIdentifierStatusProvider::GetAdvertisingIdentifierStatus() {
    // Callers who arrive during a request get the same task: two overlapping calls cause one
    // fetch, and a third after it has finished starts another. The result is not kept as a lasting
    // cache.
    if (request.IsDone()) request = RequestAdvertisingIdentifierStatus();
    return request;
}

engine::Task<AdvertisingIdentifierStatus>
AndroidAdvertisingIdentifierStatusProvider::RequestAdvertisingIdentifierStatus() {
    const plugins::AdvertisingIdAnswer answer = co_await plugins::Phone::Current().device.FetchAdvertisingId();
    // The last value is true whatever the device answered, so look for a failure in the error
    // message.
    co_return AdvertisingIdentifierStatus{answer.id, answer.errorMessage, true};
}

void IAdvertisementsService::Describe(engine::Type<IAdvertisementsService>& type) {
    type.Interface().Base<ICoreService>().Attribute(Initialization::ServiceIdentifyingTypeAttribute{});
}

void AdvertisementsService::Describe(engine::Type<AdvertisementsService>& type) {
    type.Base<CoreService>().Base<IAdvertisementsService>();
}

AdvertisementsService::AdvertisementsService() {
    const auto types =
        Utility::ReflectionUtility::GetInheritingTypes(engine::TypeOf<AdvertisingIdentifierStatusProvider>());
    // Just the first type found is tried. If it has no factory, the others are not tried and the
    // provider stays null.
    if (types.empty()) {
        Log::Error("Unable to create AdvertisingIdentifierStatusProvider. Implementation not found.");
    } else if (!types.front()->factory) {
        Log::ErrorFormat("Failed to create AdvertisingIdentifierStatusProvider. Could not create instance of type {0}.",
                         types.front()->FullName());
    } else {
        advertisingIdentifierStatusProvider = types.front()->Create().As<AdvertisingIdentifierStatusProvider>();
    }
}

engine::Task<std::optional<AdvertisingIdentifierStatus>> AdvertisementsService::GetAdvertisingIdentifierStatusAsync() {
    if (!advertisingIdentifierStatusProvider) {
        Log::Error(
            "Cannot perform GetAdvertisingIdentifierStatusAsync. Advertising identifier status provider does not "
            "exist.");
        // An empty optional means that there is no provider; a failed fetch still returns a
        // status, with its error message.
        co_return std::nullopt;
    }
    const auto request = advertisingIdentifierStatusProvider->GetAdvertisingIdentifierStatus();
    co_return co_await request;
}

}  // namespace Halvenir::Advertisements
