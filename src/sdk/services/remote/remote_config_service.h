#pragma once

#include <optional>

#include "core/services/core_service.h"
#include "sdk/plugins/parameters.h"

namespace Halvenir::Firebase {

using RemoteValues = plugins::TextMap;

/// The remote values, as both the service and the platform object behind it offer them.
class IRemoteValueSource {
public:
    // These belong to the whole run of the application, so a subscription outlasts a restart of the core.
    static inline engine::Event<> FirebaseRemoteConfigInitializedSuccessful;
    static inline engine::Event<const RemoteValues&> RemoteConfigLoadingSucceeded;
    static inline engine::Event<> RemoteConfigLoadingFailed;

    virtual ~IRemoteValueSource() = default;

    virtual bool IsRemoteConfigInitialized() const = 0;
    /// Whether there is at least one value.
    bool IsRemoteConfigLoaded() const { return !RemoteConfig().empty(); }
    /// The values of the last successful fetch.
    virtual const RemoteValues& RemoteConfig() const = 0;
    /// One of the two loading events follows on a later frame.
    virtual void FetchRemoteConfig() = 0;
};

/// Publishes the remote values: `Core::GetService<IFirebaseRemoteConfigService>()`.
class IFirebaseRemoteConfigService : public virtual ICoreService, public IRemoteValueSource {
public:
    static void Describe(engine::Type<IFirebaseRemoteConfigService>& type);

    /// The running service's text under that key; none without such a key or without the service.
    static std::optional<std::string> Find(std::string_view key);
};

}  // namespace Halvenir::Firebase
