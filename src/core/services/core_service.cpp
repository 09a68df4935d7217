/*
 * Implements the two service bases, which guard against starting or stopping twice and leave the
 * real work to the overridable hooks. CoreService finishes within the call, while AsyncCoreService
 * reports through events that CoreServiceInitializer listens to.
 */
#include "core/services/core_service.h"

#include "core/log.h"
#include "core/utility/type_names.h"

namespace Halvenir {

namespace {

using Utility::TypeNameOf;

void WarnAlreadyInitialized(const ICoreService& service) {
    Log::WarningFormat("Cannot initialize service of type '{0}'. It's already initialized.",
                       TypeNameOf(typeid(service)));
}

void WarnNotInitialized(const ICoreService& service) {
    Log::WarningFormat("Cannot deinitialize service of type '{0}'. It is not initialized.",
                       TypeNameOf(typeid(service)));
}

}  // namespace

void ICoreService::Describe(engine::Type<ICoreService>& type) {
    type.Interface();
}

void IAsyncCoreService::Describe(engine::Type<IAsyncCoreService>& type) {
    type.Interface().Base<ICoreService>();
}

void CoreService::Describe(engine::Type<CoreService>& type) {
    type.Abstract().Base<ICoreService>();
}

// The flag is set after the hook, so a hook that throws leaves the service uninitialized.
void CoreService::Initialize() {
    if (isInitialized) return WarnAlreadyInitialized(*this);
    OnInitialize();
    isInitialized = true;
}

void CoreService::Deinitialize() {
    if (!isInitialized) return WarnNotInitialized(*this);
    OnDeinitialize();
    isInitialized = false;
}

void AsyncCoreService::Describe(engine::Type<AsyncCoreService>& type) {
    type.Abstract().Base<IAsyncCoreService>();
}

void AsyncCoreService::Initialize() {
    if (isInitialized) return WarnAlreadyInitialized(*this);
    WillInitialize.Raise();
    // The hook may call back after the service has gone, hence the checked reference. The flag
    // changes before the event is raised, so listeners already see the new state.
    OnInitialize([self = engine::Ref(this)](bool hasSucceeded) {
        if (!self) return;
        self->isInitialized = hasSucceeded;
        (hasSucceeded ? self->InitializationSucceeded : self->InitializationFailed).Raise();
    });
}

void AsyncCoreService::Deinitialize() {
    // Shared by both branches. A service whose failed start was ignored is still asked to stop: it
    // gets the warning, and Deinitialized is raised without WillDeinitialize.
    const auto finish = [self = engine::Ref(this)] {
        if (!self) return;
        self->isInitialized = false;
        self->Deinitialized.Raise();
    };
    if (isInitialized) {
        WillDeinitialize.Raise();
        OnDeinitialize(finish);
    } else {
        WarnNotInitialized(*this);
        // Whoever waits must still go on.
        finish();
    }
}

}  // namespace Halvenir
