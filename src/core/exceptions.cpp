/*
 * Holds the policy that `Exceptions::Throw` asks for, and reports what is not thrown. The policy
 * is read once from the configuration and then kept up to date by a subscription, which is removed
 * before another is made.
 */
#include "core/exceptions.h"

#include <atomic>

#include <strings.h>

#include "core/host/thread_utility.h"
#include "core/properties/property_tree.h"
#include "engine/runtime/log.h"

namespace Halvenir {

namespace {

// Atomic, because errors can be raised on other threads while the main thread changes the policy.
std::atomic<bool> throwExceptions = false;
std::weak_ptr<StringProperty> throwExceptionsProperty;
engine::Subscription following = engine::Subscription::None;

void Apply(const std::string& text) {
    // Only "true" in any case turns throwing on; "1" or "yes" turns it off.
    throwExceptions = strcasecmp(text.c_str(), "true") == 0;
}

}  // namespace

void Exceptions::Initialize(const std::shared_ptr<PropertyTree>& diagnosticsConfig) {
    Deinitialize();
    const auto property = diagnosticsConfig ? diagnosticsConfig->GetProperty("throwExceptions") : nullptr;
    // Without a configuration or the property, errors are thrown.
    Apply(property ? property->Value() : "true");
    if (property) following = property->ValueChanged.AddUnowned(&Apply);
    throwExceptionsProperty = property;
}

void Exceptions::Deinitialize() {
    // Emptying the weak pointer makes a second call do nothing, and a property that is already
    // gone needs no removal.
    if (const auto property = std::exchange(throwExceptionsProperty, {}).lock())
        property->ValueChanged.Remove(following);
}

void Exceptions::Reset() {
    Deinitialize();
    throwExceptions = false;
}

bool Exceptions::IsThrowing() {
    return throwExceptions;
}

void Exceptions::Report(const std::exception& exception) {
    if (Utility::ThreadUtility::IsMainThread()) {
        WouldThrow.Raise(exception);
    } else {
        // The exception may be gone when the main thread gets to it, so a copy travels. It keeps
        // the message but not the original type.
        Utility::ThreadUtility::ExecuteOnMainThread(
            [copy = std::runtime_error(exception.what())] { WouldThrow.Raise(copy); });
    }
    engine::Log::Error("Exception has not been thrown! {}", exception.what());
}

}  // namespace Halvenir
