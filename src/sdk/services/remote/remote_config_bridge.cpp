/*
 * Fetches remote values through the platform object and patches the configuration with one of
 * them. The handler picks the moment, subscribes to static events and asks for a fetch. The
 * Android object takes the plug-in's answers, stores the values and raises those events. Success
 * and failure both lead the handler to drop its subscriptions and call its completion callback.
 * The service forwards to the same platform object, so both see the same values.
 */
#include "sdk/services/remote/remote_config_bridge.h"

#include "core/config/config.h"
#include "core/config/config_tools.h"
#include "core/core.h"
#include "core/services/core_config_nodes.h"
#include "sdk/plugins/phone.h"
#include "sdk/services/analytics/analytics_bridge.h"
#include "sdk/services/platform_object.h"

namespace Halvenir::Firebase {

namespace {

constexpr const char* EmptyKeyMessage =
    "Core remote config key is empty in Firebase Remote Config Config Node. Cannot download remote diff.";

void LogStep(std::string_view step) {
    Log::InfoFormat("{0} {1}.", "AndroidFirebaseRemoteConfig", step);
}

}  // namespace

void IFirebaseRemoteConfigService::Describe(engine::Type<IFirebaseRemoteConfigService>& type) {
    type.Interface().Base<ICoreService>().Attribute(Initialization::ServiceIdentifyingTypeAttribute{});
    type.Attribute(Initialization::FailsCoreInitialization);
}

std::optional<std::string> IFirebaseRemoteConfigService::Find(std::string_view key) {
    const auto service = Core::GetService<IFirebaseRemoteConfigService>();
    if (!service) return std::nullopt;
    const auto found = service->RemoteConfig().find(key);
    // The text is copied out, so the result stays valid when a later fetch replaces the map.
    return found == service->RemoteConfig().end() ? std::nullopt : std::optional(found->second);
}

IFirebaseRemoteConfig& FirebaseRemoteConfigWrapper::FirebaseRemoteConfig() {
    // The first call looks for an implementation among the registered types, so the types must be
    // registered before it.
    return PlatformObject<IFirebaseRemoteConfig>::Get("No Firebase Remote Config implementation found.");
}

void FirebaseRemoteConfigService::Describe(engine::Type<FirebaseRemoteConfigService>& type) {
    type.Base<CoreService>().Base<IFirebaseRemoteConfigService>();
}

void FirebaseRemoteConfigConfigNode::Describe(engine::Type<FirebaseRemoteConfigConfigNode>& type) {
    type.Base<ConfigNode>();
    type.Field("coreDiffKey", &FirebaseRemoteConfigConfigNode::coreDiffKey);
}

// An empty key ends the work at once, or throws if the core waits for the values. If it waits,
// Firebase and the platform object are started from here, ahead of the services. If it does not,
// the fetch runs now when the core is already up, and otherwise as soon as it is.
void FirebaseRemoteConfigHandler::Initialize(std::function<void()> callback) {
    using Config::ServicesFacadeConfigNode;
    using Node = FirebaseRemoteConfigConfigNode;
    // Stored first, because `Finish` can run before this method returns, as it does for an empty
    // key.
    coreConfigPatchingCompletedCallback = std::move(callback);
    const auto config = Core::Config();
    coreDiffKey = config->GetDeserializedPropertyTree<Node>(Node::ConfigKey)->coreDiffKey;
    const bool isAwaited =
        config->GetDeserializedPropertyTree<ServicesFacadeConfigNode>(ServicesFacadeConfigNode::ConfigKey)
            ->waitForRemoteConfig;

    if (coreDiffKey.empty()) {
        if (isAwaited) throw std::invalid_argument(EmptyKeyMessage);
        Log::Warning(EmptyKeyMessage);
        Finish();
    } else if (isAwaited) {
        Log::Info("Waiting for config.");
        // Remote Config builds on a Firebase app, so Firebase goes first.
        FirebaseWrapper::Firebase().Initialize();
        IFirebaseRemoteConfig& remote = FirebaseRemoteConfigWrapper::FirebaseRemoteConfig();
        // After a failed start it is still running, and would not say so again.
        if (remote.IsRemoteConfigInitialized()) return Fetch();
        // Subscribed before the start, so an event raised during that call is not missed.
        remote.FirebaseRemoteConfigInitializedSuccessful.Add(this, &FirebaseRemoteConfigHandler::Fetch);
        remote.Initialize();
    } else if (Core::IsInitialized()) {
        Fetch();
    } else {
        Core::InitializationSucceeded.Add(this, &FirebaseRemoteConfigHandler::Fetch);
    }
}

void FirebaseRemoteConfigHandler::Deinitialize(std::function<void()> callback) {
    // A fetch under way is not stopped, but its answer no longer reaches this handler and so
    // cannot patch the configuration.
    Unsubscribe();
    if (callback) callback();
}

void FirebaseRemoteConfigHandler::Fetch() {
    // Drops the subscription that led here, so the same event cannot start a second fetch, and
    // keeps the two below from being added twice.
    Unsubscribe();
    IRemoteValueSource::RemoteConfigLoadingSucceeded.Add(this, &FirebaseRemoteConfigHandler::OnLoaded);
    IRemoteValueSource::RemoteConfigLoadingFailed.Add(this, &FirebaseRemoteConfigHandler::OnFailed);
    Log::Info("Fetching remote config.");
    FirebaseRemoteConfigWrapper::FirebaseRemoteConfig().FetchRemoteConfig();
}

void FirebaseRemoteConfigHandler::OnLoaded(const RemoteValues& values) {
    // The loading events are shared, and a fetch asked for through the service raises them too.
    // Leaving now keeps such a later fetch from patching the configuration again.
    Unsubscribe();
    if (const auto diff = values.find(coreDiffKey); diff == values.end()) {
        Log::WarningFormat("Cannot apply remote diff from Firebase Remote Config. No Core Config diff with key: {0}",
                           coreDiffKey);
    } else {
        try {
            // An empty text means there is nothing to change, and is not handed on as a patch.
            if (!diff->second.empty()) Config::ConfigTools::ApplyPatch(diff->second, true);
            Log::Info("Core Config patched with remote diff from Firebase Remote Config.");
        } catch (const std::exception& exception) {
            // The error goes no further, so that `Finish` still runs and whoever waits for the
            // callback hears of the end.
            Log::ErrorFormat("The remote diff could not be applied: {0}", exception.what());
        }
    }
    Finish();
}

void FirebaseRemoteConfigHandler::OnFailed() {
    Unsubscribe();
    Log::Error("Downloading Firebase Remote Config failed.");
    Finish();
}

void FirebaseRemoteConfigHandler::Unsubscribe() {
    // Takes the handler off all four events, whichever of them it is on, so no caller needs to
    // know how far the work had come.
    Core::InitializationSucceeded.RemoveAll(this);
    IRemoteValueSource::FirebaseRemoteConfigInitializedSuccessful.RemoveAll(this);
    IRemoteValueSource::RemoteConfigLoadingSucceeded.RemoveAll(this);
    IRemoteValueSource::RemoteConfigLoadingFailed.RemoveAll(this);
}

void FirebaseRemoteConfigHandler::Finish() {
    // The callback is taken out before it is called. A second `Finish` then finds none, and a
    // callback that initializes the handler again does not have its new one wiped.
    if (const auto callback = std::exchange(coreConfigPatchingCompletedCallback, {})) callback();
}

namespace Android {

AndroidFirebaseRemoteConfig::AndroidFirebaseRemoteConfig() {
    plugins::RemoteValues& plugin = plugins::Phone::Current().remoteValues;
    // Subscribed once for the object's life, not at each `Initialize`, so starting again after
    // `Deinitialize` does not handle an answer twice.
    plugin.Initialized.Add(this, &AndroidFirebaseRemoteConfig::OnInitializeSucceeded);
    plugin.FetchSucceeded.Add(this, &AndroidFirebaseRemoteConfig::OnFetchSucceeded);
    plugin.FetchFailed.Add(this, &AndroidFirebaseRemoteConfig::OnFetchFailed);
}

void AndroidFirebaseRemoteConfig::Initialize() {
    // When it is already running nothing is raised, so a caller that waits for the event has to
    // check `IsRemoteConfigInitialized` first.
    if (!isInitialized) plugins::Phone::Current().remoteValues.Initialize(MinimumFetchInterval);
}

void AndroidFirebaseRemoteConfig::FetchRemoteConfig() {
    LogStep("FetchRemoteConfig");
    plugins::Phone::Current().remoteValues.Fetch();
}

void AndroidFirebaseRemoteConfig::OnInitializeSucceeded() {
    // Set before the event, so listeners already see the object as initialized.
    isInitialized = true;
    LogStep("OnFirebaseRemoteConfigInitializedSuccessful");
    FirebaseRemoteConfigInitializedSuccessful.Raise();
}

void AndroidFirebaseRemoteConfig::OnFetchSucceeded(const RemoteValues& fetched) {
    LogStep("OnFetchSucceeded");
    LogStep("GetRemoteConfigData");
    // Stored before the event, so listeners that read `RemoteConfig` find the new values. The
    // whole map is replaced: a key absent from this answer is gone.
    values = fetched;
    LogStep("OnFirebaseRemoteConfigFetchedSuccessful");
    RemoteConfigLoadingSucceeded.Raise(values);
}

void AndroidFirebaseRemoteConfig::OnFetchFailed() {
    LogStep("OnFetchFailed");
    LogStep("OnFirebaseRemoteConfigFetchFailed");
    // The values are left alone, so readers keep those of the last successful fetch.
    RemoteConfigLoadingFailed.Raise();
}

}  // namespace Android

}  // namespace Halvenir::Firebase
