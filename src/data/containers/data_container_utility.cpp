#include "data/containers/data_container_utility.h"

#include "core/config/config.h"
#include "core/core.h"
#include "core/log.h"
#include "core/utility/reflection_utility.h"
#include "data/configuration/data_config_node.h"
#include "data/containers/dictionary_data_container.h"
#include "data/containers/string_serialized_data_container.h"

namespace Halvenir::Data {

std::shared_ptr<DataContainer> DataContainerUtility::CreateDataContainer(const std::string& formatterTypeName) {
    const engine::TypeInfo* type = Utility::ReflectionUtility::GetTypeIncludingFormerNames(formatterTypeName);
    if (!type) {
        Log::Error("Invalid formatter type.");
        return nullptr;
    }
    if (type->IsA(engine::TypeOf<IStringContainerFormatter>()))
        return std::make_shared<StringSerializedDataContainer>();
    if (type->IsA(engine::TypeOf<IDictionaryContainerFormatter>())) return std::make_shared<DictionaryDataContainer>();
    return nullptr;
}

std::shared_ptr<IReadonlyDataContainer> DataContainerUtility::CreateAndSetupDataContainer(
    const std::string& containerKey, std::shared_ptr<IDataProvider> provider) {
    using Configuration::DataConfigNode;
    const auto node = Core::Config()->GetDeserializedPropertyTree<DataConfigNode>(DataConfigNode::ConfigKey);
    const auto* configuration = node->GetDataContainerConfig(containerKey);
    if (!configuration) {
        Log::ErrorFormat("Data Container Config with key '{0}' not found.", containerKey);
        return nullptr;
    }
    const auto* definition = configuration->CurrentDataContainerDefinition();
    const auto container = definition && provider ? CreateDataContainer(definition->formatterTypeName) : nullptr;
    if (!container) {
        Log::Error("Could not create data container from provided config.");
        return nullptr;
    }
    container->SetupProvider(std::move(provider), definition->formatterTypeName, definition->serializationFormat);
    return container;
}

void DataContainerUtility::InitializeContainersSequentially(std::vector<std::shared_ptr<DataContainer>> containers,
                                                            Access access, ResultCallback callback) {
    std::erase(containers, nullptr);
    RunInSequence(
        containers.size(),
        [containers, access](std::size_t index, ResultCallback next) { containers[index]->Initialize(access, next); },
        std::move(callback));
}

}  // namespace Halvenir::Data
