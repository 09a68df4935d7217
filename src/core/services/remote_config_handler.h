#pragma once

#include <functional>

#include "engine/reflection/type.h"
#include "engine/runtime/event.h"

namespace Halvenir::Initialization {

/// Brings the remote patch into the configuration. "servicesFacade/remoteConfigHandlerTypeName" names the one in use.
class IRemoteConfigHandler : public engine::Tracked {
public:
    static void Describe(engine::Type<IRemoteConfigHandler>& type) { type.Interface(); }

    /// Whether the services may be made to wait for the callback of Initialize.
    virtual bool IsAwaitable() const = 0;

    /// The callback is empty when nobody waits.
    virtual void Initialize(std::function<void()> configDownloadedCallback) = 0;
    virtual void Deinitialize(std::function<void()> callback) = 0;

private:
    friend class CoreInitializer;
};

}  // namespace Halvenir::Initialization
