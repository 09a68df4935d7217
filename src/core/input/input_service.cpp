/*
 * Describes the input service, its interface and its configuration node to the engine's
 * reflection, and ties one scene object to the life of the service. Initializing creates that
 * object with its router if the configuration asks for it, and deinitializing destroys it.
 */
#include "core/input/input_service.h"

#include "core/config/config.h"
#include "core/core.h"
#include "engine/canvas/pointer.h"
#include "engine/scene/scenes.h"

namespace Halvenir::Input {

void IInputService::Describe(engine::Type<IInputService>& type) {
    type.Interface().Base<ICoreService>();
    type.Attribute(
        ServiceTypeKeyAttribute{"servicesFacade/servicesConfig/inputServiceType", "Halvenir.Input.InputService"});
    type.Attribute(Initialization::ServiceInitializationConfigurationAttribute{true});
}

void InputConfig::Describe(engine::Type<InputConfig>& type) {
    type.Base<ConfigNode>();
    type.Field("createEventSystem", &InputConfig::createEventSystem);
}

void InputService::Describe(engine::Type<InputService>& type) {
    type.Base<CoreService>().Base<IInputService>();
    type.Attribute(RequiredServicesAttribute{});
    type.Attribute(InitializeAfterServicesAttribute{{"Halvenir.Logging.ILoggerConfiguratorService"}});
}

void InputService::OnInitialize() {
    if (!Core::Config()->GetDeserializedPropertyTree<InputConfig>(InputConfig::ConfigKey)->createEventSystem) return;
    const engine::Ref<engine::Object> object = engine::Object::Create("Event System");
    engine::Scenes::KeepAcrossLoads(*object);
    eventSystem = object->Add<engine::PointerRouter>();
}

void InputService::OnDeinitialize() {
    // The reference is empty when the configuration asked for no event system. Destroying the
    // owner removes the whole object, not the router alone.
    if (eventSystem) eventSystem->Owner().Destroy();
}

}  // namespace Halvenir::Input
