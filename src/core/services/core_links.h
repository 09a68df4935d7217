#pragma once

#include <functional>

// What Core needs of services in the layers above it. It finds them with GetService.

namespace Halvenir {

/// The part of the state service that Core drives. IStateService derives from it.
class IStateMachine {
public:
    virtual ~IStateMachine() = default;

    /// Called when all services have started, before Core::InitializationSucceeded.
    virtual void StartUp() = 0;

    /// Called first thing in Core::Deinitialize, which goes on from the callback.
    virtual void ShutDown(std::function<void()> callback) = 0;

    virtual void ProcessBackRequest() = 0;
};

/// The part of the window manager that the back key reaches. IUIService derives from it.
class IWindowFocus {
public:
    virtual ~IWindowFocus() = default;

    /// Passes the back key to the focused window if that is an IBackRequestHandler, and says whether it is.
    virtual bool OfferBackRequestToFocusedWindow() = 0;

    virtual void HideFocusedWindow() = 0;
};

}  // namespace Halvenir
