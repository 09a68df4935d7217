#pragma once

#include <concepts>
#include <exception>
#include <memory>
#include <stdexcept>

#include "engine/runtime/event.h"

namespace Halvenir {

class PropertyTree;

/// Decides whether the framework's errors are thrown or only logged, by "diagnostics/throwExceptions".
/// Until the core has started for the first time they are only logged.
class Exceptions {
public:
    /// Raised, on the main thread, for each exception that is not thrown.
    static inline engine::Event<const std::exception&> WouldThrow;

    /// Takes the policy from the "diagnostics" subtree, which may be null, and follows its later changes.
    static void Initialize(const std::shared_ptr<PropertyTree>& diagnosticsConfig);

    /// Stops following the configuration; the policy stays as it is.
    static void Deinitialize();

    /// Goes back to the policy of a program that has just begun.
    static void Reset();

    /// Throws the exception or logs it. The caller must go on sensibly when this returns.
    template <std::derived_from<std::exception> Exception>
    static void Throw(const Exception& exception) {
        if (IsThrowing()) throw exception;
        Report(exception);
    }

private:
    static bool IsThrowing();
    static void Report(const std::exception& exception);
};

}  // namespace Halvenir
