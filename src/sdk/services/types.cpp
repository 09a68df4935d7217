/*
 * Registers the types of the SDK's services with the engine, each under a full name written out as
 * text. Each area has a helper that opens a type module and adds its types to it, and one public
 * function calls the helpers in a fixed order. Lookups such as the one for platform objects choose
 * among registered types, so a new implementation has to be added here before it can be found, and
 * its place in the order can matter.
 */
#include "sdk/services/types.h"

#include "core/properties/smart_property.h"
#include "sdk/services/analytics/analytics_bridge.h"
#include "sdk/services/consent/consent_status_data.h"
#include "sdk/services/consent/consent_views.h"
#include "sdk/services/identity/advertisements_service.h"
#include "sdk/services/identity/advertising_id_service.h"
#include "sdk/services/identity/application_metadata.h"
#include "sdk/services/remote/remote_config_bridge.h"

namespace Halvenir {

namespace {

void RegisterMetadataTypes() {
    using namespace Metadata;
    engine::TypeModule types("Metadata");
    // The names are plain texts and do not follow the code: after a class is renamed in C++, its
    // registered name stays the same until the text is changed too.
    types.Add<LocalizedPrivacyPolicyUrls>("Halvenir.Metadata.LocalizedPrivacyPolicyUrls");
    types.Add<ApplicationMetadataConfigNode>("Halvenir.Metadata.ApplicationMetadataConfigNode");
    // The contract is added before the class that fulfils it, as in the other modules.
    types.Add<IApplicationMetadataService>("Halvenir.Metadata.IApplicationMetadataService");
    types.Add<ApplicationMetadataService>("Halvenir.Metadata.ApplicationMetadataService");
}

// The using directives stay inside each helper for a reason. `Android` here means the namespace
// within `AdvertisingId`, while in the helpers for analytics and remote values it means the one
// within `Firebase`. With both directives at file level the name would be ambiguous.
void RegisterAdvertisingTypes() {
    using namespace AdvertisingId;
    using namespace Advertisements;
    engine::TypeModule types("Advertisements");
    types.Add<IAdvertisingIdService>("Halvenir.AdvertisingId.IAdvertisingIdService");
    types.Add<AdvertisingIdService>("Halvenir.AdvertisingId.AdvertisingIdService");
    // This is the class that can be created: `AdvertisingIdService` leaves
    // `FetchAdvertisingIdInfo` pure and is therefore abstract.
    types.Add<Android::AndroidAdvertisingIdService>("Halvenir.AdvertisingId.Android.AndroidAdvertisingIdService");
    types.Add<AdvertisingIdentifierStatusProvider>("Halvenir.Advertisements.AdvertisingIdentifierStatusProvider");
    types.Add<AndroidAdvertisingIdentifierStatusProvider>(
        "Halvenir.Advertisements.AndroidAdvertisingIdentifierStatusProvider");
    types.Add<IAdvertisementsService>("Halvenir.Advertisements.IAdvertisementsService");
    types.Add<AdvertisementsService>("Halvenir.Advertisements.AdvertisementsService");
}

void RegisterConsentTypes() {
    using namespace Privacy;
    engine::TypeModule types("Privacy");
    // The list is not derived from the enum, so a value added to `ConsentType` has to be added
    // here by hand to be known by name. The same holds for `ConsentStatus` below.
    types.AddEnum<ConsentType>("Halvenir.Privacy.ConsentType",
                               {{"None", ConsentType::None},
                                {"PrivacyPolicy", ConsentType::PrivacyPolicy},
                                {"Analytics", ConsentType::Analytics},
                                {"Profiling", ConsentType::Profiling},
                                {"AdvertisingIdentifier", ConsentType::AdvertisingIdentifier},
                                {"Over16YearsOld", ConsentType::Over16YearsOld},
                                {"All", ConsentType::All}});
    types.AddEnum<ConsentStatus>(
        "Halvenir.Privacy.ConsentStatus",
        {{"Unknown", ConsentStatus::Unknown}, {"Granted", ConsentStatus::Granted}, {"Denied", ConsentStatus::Denied}});
    // `SmartProperty` is a template, so this registers only its form for `ConsentStatus`, right
    // after the enum it is built on.
    SmartProperty<ConsentStatus>::Register();

    types.Add<Configuration::ConsentTypeViewConfiguration>(
        "Halvenir.Privacy.Configuration.ConsentTypeViewConfiguration");
    types.Add<Configuration::ConsentConfigNode>("Halvenir.Privacy.Configuration.ConsentConfigNode");
    types.Add<Privacy::Data::IConsentStatusData>("Halvenir.Privacy.Data.IConsentStatusData");
    types.Add<Privacy::Data::DataServiceConsentStatusData>("Halvenir.Privacy.Data.DataServiceConsentStatusData");
    types.Add<Privacy::Data::KeystashConsentStatusData>("Halvenir.Privacy.Data.KeystashConsentStatusData");
    types.Add<IConsentView>("Halvenir.Privacy.IConsentView");
    types.Add<PrivacyPolicyViewConfigNode>("Halvenir.Privacy.PrivacyPolicyViewConfigNode");
    types.Add<PrivacyPolicyViewController>("Halvenir.Privacy.PrivacyPolicyViewController");
    types.Add<PrivacyPolicyView>("Halvenir.Privacy.PrivacyPolicyView");
    types.Add<AdvertisingIdentifierConsentView>("Halvenir.Privacy.AdvertisingIdentifierConsentView");
    types.Add<IConsentService>("Halvenir.Privacy.IConsentService");
    types.Add<ConsentService>("Halvenir.Privacy.ConsentService");
}

void RegisterAnalyticsTypes() {
    using namespace Firebase;
    // Analytics and remote values share the `Firebase` namespace but are kept in modules of their
    // own.
    engine::TypeModule types("Analytics");
    types.Add<IFirebase>("Halvenir.Firebase.IFirebase");
    types.Add<Android::AndroidFirebase>("Halvenir.Firebase.Android.AndroidFirebase");
    types.Add<IFirebaseService>("Halvenir.Firebase.IFirebaseService");
    types.Add<FirebaseService>("Halvenir.Firebase.FirebaseService");
    types.Add<IFirebaseCrashlyticsService>("Halvenir.Firebase.IFirebaseCrashlyticsService");
    types.Add<Android::AndroidFirebaseCrashlyticsService>(
        "Halvenir.Firebase.Android.AndroidFirebaseCrashlyticsService");
}

void RegisterRemoteValueTypes() {
    using namespace Firebase;
    engine::TypeModule types("RemoteValues");
    types.Add<IFirebaseRemoteConfig>("Halvenir.Firebase.IFirebaseRemoteConfig");
    // `PlatformObject` takes the first implementation it is given for `IFirebaseRemoteConfig`, so
    // another one registered ahead of this would be used in its place.
    types.Add<Android::AndroidFirebaseRemoteConfig>("Halvenir.Firebase.Android.AndroidFirebaseRemoteConfig");
    types.Add<FirebaseRemoteConfigConfigNode>("Halvenir.Firebase.FirebaseRemoteConfigConfigNode");
    // The handler is not a service: it fulfils the core's contract for remote configuration, and
    // may do its work before any service has started.
    types.Add<FirebaseRemoteConfigHandler>("Halvenir.Firebase.FirebaseRemoteConfigHandler");
    types.Add<IFirebaseRemoteConfigService>("Halvenir.Firebase.IFirebaseRemoteConfigService");
    // Its reference to the platform object is bound while it is being constructed, so creating it
    // throws unless an implementation, such as the Android one above, is registered.
    types.Add<FirebaseRemoteConfigService>("Halvenir.Firebase.FirebaseRemoteConfigService");
}

}  // namespace

// The services start in this order, and consent counts on those before it.
void RegisterSdkServiceTypes() {
    // Metadata comes first, so the device's language and region have been read by the time the
    // later services start.
    RegisterMetadataTypes();
    RegisterAdvertisingTypes();
    RegisterConsentTypes();
    RegisterAnalyticsTypes();
    // If the core waits for the remote patch, the handler has started the platform object before
    // this service's turn comes. The service's own start then finds it initialized and does
    // nothing more.
    RegisterRemoteValueTypes();
}

}  // namespace Halvenir
