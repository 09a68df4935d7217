/*
 * Carries analytics and crash-report calls to the phone plug-ins and switches their collection
 * with the player's consent. The analytics platform object may start before the core is ready, so
 * it puts the consent check off until the core reports success; the crash-report service makes the
 * check in its own OnInitialize. Both go through FollowAnalyticsConsent, which applies an existing
 * decision first and then listens for changes.
 */
#include "sdk/services/analytics/analytics_bridge.h"

#include "core/core.h"
#include "engine/platform/key_value_store.h"
#include "sdk/plugins/phone.h"
#include "sdk/services/consent/consent_service.h"
#include "sdk/services/platform_object.h"

namespace Halvenir::Firebase {

namespace {

using plugins::Phone;
using Privacy::ConsentStatus;
using Privacy::ConsentType;

/// Tells the decision on analytics now, if there is one, and at every change for as long as the owner lives.
void FollowAnalyticsConsent(engine::Tracked* owner, const std::function<void(bool isGranted)>& apply) {
    const auto consent = Core::GetService<Privacy::IConsentService>();
    if (!consent) throw std::logic_error("Analytics cannot run without the consent service.");
    // The callback is copied into the lambda, which stays subscribed after this function has
    // returned; a captured reference would dangle.
    const auto follow = [apply](ConsentType type, ConsentStatus status) {
        // While the status is Unknown nothing is applied, so the plug-in keeps the setting it has.
        // Changes to other consent types are ignored.
        if (type == ConsentType::Analytics && status != ConsentStatus::Unknown) apply(status == ConsentStatus::Granted);
    };
    follow(ConsentType::Analytics, consent->GetConsentStatus(ConsentType::Analytics));
    consent->ConsentStatusChanged.Add(owner, follow);
}

}  // namespace

void IFirebaseService::Describe(engine::Type<IFirebaseService>& type) {
    type.Interface().Base<ICoreService>().Attribute(Initialization::ServiceIdentifyingTypeAttribute{});
    type.Attribute(Initialization::FailsCoreInitialization);
}

void IFirebaseCrashlyticsService::Describe(engine::Type<IFirebaseCrashlyticsService>& type) {
    type.Interface().Base<ICoreService>().Attribute(Initialization::ServiceIdentifyingTypeAttribute{});
    type.Attribute(Initialization::FailsCoreInitialization);
}

IFirebase& FirebaseWrapper::Firebase() {
    return PlatformObject<IFirebase>::Get("No Firebase implementation found.");
}

void FirebaseService::Describe(engine::Type<FirebaseService>& type) {
    type.Base<CoreService>().Base<IFirebaseService>();
    // FollowAnalyticsConsent throws when there is no consent service, hence the declared
    // requirement.
    type.Attribute(RequiredServicesAttribute{{"Halvenir.Privacy.IConsentService"}});
}

namespace Android {

void AndroidFirebase::Initialize() {
    // The object may have been started before FirebaseService starts it again. The second call
    // must not add the listeners twice.
    if (isInitialized) return;
    plugins::Analytics& analytics = Phone::Current().analytics;
    // Subscribed before the request, so that an immediate answer is not lost.
    analytics.AppInstanceIdReceived.Add(this, &AndroidFirebase::SetAppInstanceId);
    analytics.RequestAppInstanceId();
    // The check needs the consent service, which can be counted on only once the core is
    // initialized.
    if (Core::IsInitialized()) {
        CheckConsent();
    } else {
        Core::InitializationSucceeded.Add(this, &AndroidFirebase::CheckConsent);
    }
    isInitialized = true;
}

void AndroidFirebase::Deinitialize() {
    // Clearing the flag lets a later Initialize subscribe again. Removing the core listener also
    // cancels a consent check that is still waiting.
    isInitialized = false;
    Phone::Current().analytics.AppInstanceIdReceived.RemoveAll(this);
    Core::InitializationSucceeded.RemoveAll(this);
}

void AndroidFirebase::CheckConsent() {
    // Ends the wait first, so that a further success event does not add a second consent listener.
    Core::InitializationSucceeded.RemoveAll(this);
    FollowAnalyticsConsent(this, [this](bool isGranted) { SetConsent(isGranted); });
}

void AndroidFirebase::LogEvent(const std::string& eventName, const plugins::Parameters& parameters) {
    Phone::Current().analytics.LogEvent(eventName, parameters);
}

void AndroidFirebase::LogEventOnce(const std::string& eventName) {
    // For "no_tablet" the key is "event_no_tablet_tracked". Changing the pattern would make
    // installations log their events once more.
    const std::string key = fmt::format("event_{0}_tracked", eventName);
    if (engine::KeyValueStore::GetInt(key) != 0) return;
    // The mark is written before the event goes out, so an event that fails on the way is not
    // tried again.
    engine::KeyValueStore::SetInt(key, 1);
    LogEvent(eventName, {});
}

void AndroidFirebase::SetConsent(bool hasConsent) {
    Phone::Current().analytics.SetConsent(hasConsent);
}

void AndroidFirebase::SetUserId(const std::string& userId) {
    Phone::Current().analytics.SetUserId(userId);
}

void AndroidFirebase::SetUserPropertyString(const std::string& name, const std::string& value) {
    Phone::Current().analytics.SetUserProperty(name, value);
}

void AndroidFirebaseCrashlyticsService::Describe(engine::Type<AndroidFirebaseCrashlyticsService>& type) {
    type.Base<CoreService>().Base<IFirebaseCrashlyticsService>();
    // The consent service that OnInitialize looks up is covered indirectly, since the analytics
    // service requires it.
    type.Attribute(RequiredServicesAttribute{{"Halvenir.Firebase.IFirebaseService"}});
}

void AndroidFirebaseCrashlyticsService::OnInitialize() {
    // Runs without waiting for the core's success event, so the consent service must already be
    // available at this point.
    FollowAnalyticsConsent(this, [this](bool isGranted) { SetCrashlyticsCollectionEnabled(isGranted); });
}

void AndroidFirebaseCrashlyticsService::SetCustomKey(const std::string& key, const plugins::Parameter& value) {
    Phone::Current().crashReports.SetCustomKey(key, value);
}

void AndroidFirebaseCrashlyticsService::LogMessage(const std::string& message) {
    Phone::Current().crashReports.LogMessage(message);
}

void AndroidFirebaseCrashlyticsService::SetUserId(const std::string& identifier) {
    Phone::Current().crashReports.SetUserId(identifier);
}

void AndroidFirebaseCrashlyticsService::LogException(const std::exception& exception) {
    // Only the text of what() is passed on, not the exception's type.
    Phone::Current().crashReports.LogException(exception.what());
}

void AndroidFirebaseCrashlyticsService::SetCrashlyticsCollectionEnabled(bool isEnabled) {
    Phone::Current().crashReports.SetCollectionEnabled(isEnabled);
}

}  // namespace Android

}  // namespace Halvenir::Firebase
