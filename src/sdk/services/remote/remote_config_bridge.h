#pragma once

#include "core/config/config_node.h"
#include "core/services/remote_config_handler.h"
#include "sdk/services/remote/remote_config_service.h"

namespace Halvenir::Firebase {

/// The platform object behind the remote values. It may be started before any service exists.
class IFirebaseRemoteConfig : public engine::Tracked, public IRemoteValueSource {
public:
    static void Describe(engine::Type<IFirebaseRemoteConfig>& type) { type.Interface(); }

    virtual void Initialize() = 0;
    virtual void Deinitialize() = 0;
};

/// Finds the platform object of the remote values.
class FirebaseRemoteConfigWrapper {
public:
    static IFirebaseRemoteConfig& FirebaseRemoteConfig();
};

/// Forwards to the platform object.
class FirebaseRemoteConfigService final : public CoreService, public IFirebaseRemoteConfigService {
public:
    static void Describe(engine::Type<FirebaseRemoteConfigService>& type);

    bool IsRemoteConfigInitialized() const override { return platform.IsRemoteConfigInitialized(); }
    const RemoteValues& RemoteConfig() const override { return platform.RemoteConfig(); }
    void FetchRemoteConfig() override { platform.FetchRemoteConfig(); }

private:
    void OnInitialize() override { platform.Initialize(); }
    void OnDeinitialize() override { platform.Deinitialize(); }

    IFirebaseRemoteConfig& platform = FirebaseRemoteConfigWrapper::FirebaseRemoteConfig();
};

/// Names the remote value that holds the patch of the configuration.
class FirebaseRemoteConfigConfigNode : public Config::ConfigNode {
public:
    static constexpr std::string_view ConfigKey = "core_firebaseRemoteConfig";

    static void Describe(engine::Type<FirebaseRemoteConfigConfigNode>& type);

    std::string Key() const override { return std::string(ConfigKey); }

    std::string coreDiffKey = "CORE_CONFIG_DIFF";
};

/// Fetches the remote values once per start of the core, and patches the configuration with one of them: before the
/// services start if the core waits for it, else after.
class FirebaseRemoteConfigHandler final : public Initialization::IRemoteConfigHandler {
public:
    static void Describe(engine::Type<FirebaseRemoteConfigHandler>& type) { type.Base<IRemoteConfigHandler>(); }

    bool IsAwaitable() const override { return true; }
    void Initialize(std::function<void()> callback) override;
    void Deinitialize(std::function<void()> callback) override;

private:
    void Fetch();
    void OnLoaded(const RemoteValues& values);
    void OnFailed();
    void Unsubscribe();
    void Finish();

    std::string coreDiffKey;
    std::function<void()> coreConfigPatchingCompletedCallback;
};

namespace Android {

/// Keeps what the plug-in for remote values has fetched.
class AndroidFirebaseRemoteConfig final : public IFirebaseRemoteConfig {
public:
    static constexpr std::int64_t MinimumFetchInterval = 3600;

    static void Describe(engine::Type<AndroidFirebaseRemoteConfig>& type) { type.Base<IFirebaseRemoteConfig>(); }

    AndroidFirebaseRemoteConfig();

    void Initialize() override;
    void Deinitialize() override { isInitialized = false; }
    bool IsRemoteConfigInitialized() const override { return isInitialized; }
    const RemoteValues& RemoteConfig() const override { return values; }
    void FetchRemoteConfig() override;

private:
    void OnInitializeSucceeded();
    void OnFetchSucceeded(const RemoteValues& fetched);
    void OnFetchFailed();

    RemoteValues values;
    bool isInitialized = false;
};

}  // namespace Android

}  // namespace Halvenir::Firebase
