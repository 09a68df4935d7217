#pragma once

#include "core/log.h"
#include "core/utility/reflection_utility.h"
#include "engine/runtime/application.h"

namespace Halvenir {

/// Holds the platform's implementation of a contract: the first one registered, made at its first use and shared until
/// the application ends.
template <class Contract>
class PlatformObject final : public engine::System {
public:
    explicit PlatformObject(std::shared_ptr<Contract> object) : object(std::move(object)) {}

    /// Throws, with this message, when there is no implementation.
    static Contract& Get(const char* missingMessage) {
        if (const auto holder = engine::Application::Get<PlatformObject>()) return *holder->object;

        const auto types = Utility::ReflectionUtility::GetInheritingTypes(engine::TypeOf<Contract>());
        if (types.empty()) throw std::logic_error(missingMessage);
        const std::shared_ptr<Contract> created = types.front()->Create().template As<Contract>();
        Log::InfoFormat("Created: {0}", types.front()->FullName());
        return *engine::Application::Current().AddSystem<PlatformObject>(created).object;
    }

private:
    std::shared_ptr<Contract> object;
};

}  // namespace Halvenir
