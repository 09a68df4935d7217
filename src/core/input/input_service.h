#pragma once

#include "core/config/config_node.h"
#include "core/services/core_service.h"

namespace engine {
class PointerRouter;
}

namespace Halvenir::Input {

/// Gives the application the component that routes touches to its canvases.
class IInputService : public virtual ICoreService {
public:
    static void Describe(engine::Type<IInputService>& type);

    /// Empty when the configuration asks for none.
    virtual engine::Ref<engine::PointerRouter> EventSystem() const = 0;
};

/// The node "inputConfig".
class InputConfig : public Config::ConfigNode {
public:
    static constexpr const char* ConfigKey = "inputConfig";

    static void Describe(engine::Type<InputConfig>& type);

    std::string Key() const override { return ConfigKey; }

    bool createEventSystem = true;
};

/// Keeps the router on an object that outlives scene loads.
class InputService : public CoreService, public IInputService {
public:
    static void Describe(engine::Type<InputService>& type);

    engine::Ref<engine::PointerRouter> EventSystem() const override { return eventSystem; }

private:
    void OnInitialize() override;
    void OnDeinitialize() override;

    engine::Ref<engine::PointerRouter> eventSystem;
};

}  // namespace Halvenir::Input
