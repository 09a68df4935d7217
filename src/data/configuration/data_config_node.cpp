/*
 * Holds the settings of the data containers and finds containers and properties in them. The
 * Describe functions make the members known to reflection under fixed text names. A new node
 * starts with two usable containers, and UpgradeVersion renews outdated provider names in a node
 * from an earlier version. The lookups go through GetAllDataContainers, so its order decides which
 * entry wins when a key occurs twice. They return pointers into the node's own storage, which a
 * change to its lists can invalidate.
 */
#include "data/configuration/data_config_node.h"

#include <algorithm>

#include "core/utility/reflection_utility.h"
#include "core/utility/simple_guid.h"
#include "data/providers/keystash_data_provider.h"

namespace Halvenir::Data::Configuration {

using Utility::ReflectionUtility;

namespace {

// Gives the first match, or null. The result points into the vector, so it must not outlive a
// change to that vector.
const PropertyDefinition* FindIn(const std::vector<PropertyDefinition>& definitions, const std::string& key) {
    const auto found = std::ranges::find(definitions, key, &PropertyDefinition::key);
    return found == definitions.end() ? nullptr : &*found;
}

// The history gets one entry, which makes it the current definition. Another identifier here would
// change the stored keys and leave existing saves unfound.
DataContainerConfiguration LocalContainer() {
    DataContainerConfiguration container;
    container.key = "Local";
    container.uniqueDataIdentifier = Utility::SimpleGuid::FirstGuid(1);
    container.dataContainerDefinitionHistory = {DataContainerDefinition::Default()};
    return container;
}

// Being ManualOnly, this container is not saved on a pause, on quitting or on a property change;
// whoever changes it has to save it.
DataContainerConfiguration InternalContainer() {
    DataContainerConfiguration container;
    container.key = "Internal";
    container.uniqueDataIdentifier = "-1";
    container.savingMode = SavingMode::ManualOnly;
    container.serializeOnThread = false;
    // The outer braces are the list, the inner ones its single definition. Designated initializers
    // have to follow the order in which the struct declares its members, so reordering those means
    // reordering these.
    container.dataContainerDefinitionHistory = {{
        .providerTypeName = std::string(KeystashDataProvider::TypeName),
        .formatterTypeName = std::string(DictionaryContainerFormatter::TypeName),
        .serializationFormat = SerializationFormat::Json,
        .enableProfileSupport = false,
    }};
    return container;
}

}  // namespace

// Reflection finds a field by the text given here, not by the C++ name. A member can be renamed
// freely, but changing its text cuts it off from data stored under the old one.
void DataContainerDefinition::Describe(engine::Type<DataContainerDefinition>& type) {
    type.Field("providerTypeName", &DataContainerDefinition::providerTypeName);
    type.Field("formatterTypeName", &DataContainerDefinition::formatterTypeName);
    type.Field("serializationFormat", &DataContainerDefinition::serializationFormat);
    type.Field("enableProfileSupport", &DataContainerDefinition::enableProfileSupport);
}

DataContainerDefinition DataContainerDefinition::Default() {
    // The values go by position, and both are strings, so swapping them would still compile. The
    // two members not given keep their initializers: binary format, with profile support.
    return {std::string(KeystashDataProvider::TypeName),
            std::string(StringContainerToDictionaryProviderFormatter::TypeName)};
}

void PropertyDefinition::Describe(engine::Type<PropertyDefinition>& type) {
    // Lets data that names this type the old way still resolve to it through
    // GetTypeIncludingFormerNames.
    type.FormerName("Halvenir.Data.Configuration.GeneratedPropertyDefinition");
    type.Field("key", &PropertyDefinition::key);
    type.Field("converters", &PropertyDefinition::converters);
}

void GeneratedPropertiesDefinition::Describe(engine::Type<GeneratedPropertiesDefinition>& type) {
    type.Field("generatorId", &GeneratedPropertiesDefinition::generatorId);
    type.Field("propertiesDefinitions", &GeneratedPropertiesDefinition::propertiesDefinitions);
}

// A setting added to the struct has to be added here too, or reflection will not know it.
void DataContainerConfiguration::Describe(engine::Type<DataContainerConfiguration>& type) {
    type.Field("key", &DataContainerConfiguration::key);
    type.Field("initializeAutomatically", &DataContainerConfiguration::initializeAutomatically);
    type.Field("uniqueDataIdentifier", &DataContainerConfiguration::uniqueDataIdentifier);
    type.Field("savingMode", &DataContainerConfiguration::savingMode);
    type.Field("enableSaveBatching", &DataContainerConfiguration::enableSaveBatching);
    type.Field("saveBatchingDuration", &DataContainerConfiguration::saveBatchingDuration);
    type.Field("serializeOnThread", &DataContainerConfiguration::serializeOnThread);
    type.Field("initializeConflictingContainers", &DataContainerConfiguration::initializeConflictingContainers);
    type.Field("propertiesDefinitions", &DataContainerConfiguration::propertiesDefinitions);
    type.Field("generatedPropertiesDefinitions", &DataContainerConfiguration::generatedPropertiesDefinitions);
    type.Field("dataContainerDefinitionHistory", &DataContainerConfiguration::dataContainerDefinitionHistory);
}

// A new definition has to be appended: with the history {A, B}, B is in use, and putting C in
// front would not change that.
const DataContainerDefinition* DataContainerConfiguration::CurrentDataContainerDefinition() const {
    return dataContainerDefinitionHistory.empty() ? nullptr : &dataContainerDefinitionHistory.back();
}

// Properties listed directly win over generated ones with the same key, and among the groups the
// earlier one wins.
const PropertyDefinition* DataContainerConfiguration::FindProperty(const std::string& propertyKey) const {
    if (const PropertyDefinition* definition = FindIn(propertiesDefinitions, propertyKey)) return definition;
    for (const GeneratedPropertiesDefinition& group : generatedPropertiesDefinitions) {
        if (const PropertyDefinition* definition = FindIn(group.propertiesDefinitions, propertyKey)) return definition;
    }
    return nullptr;
}

void GeneratedDataContainerConfiguration::Describe(engine::Type<GeneratedDataContainerConfiguration>& type) {
    // Brings in the inherited fields, so only the added one is listed here.
    type.Base<DataContainerConfiguration>();
    type.Field("generatorId", &GeneratedDataContainerConfiguration::generatorId);
}

void ProfileDefinition::Describe(engine::Type<ProfileDefinition>& type) {
    type.Field("key", &ProfileDefinition::key);
    type.Field("uniqueIdentifier", &ProfileDefinition::uniqueIdentifier);
}

void FormerTypeNameDefinition::Describe(engine::Type<FormerTypeNameDefinition>& type) {
    type.Field("typeName", &FormerTypeNameDefinition::typeName);
    type.Field("formerTypeName", &FormerTypeNameDefinition::formerTypeName);
}

void DataConfigNode::Describe(engine::Type<DataConfigNode>& type) {
    type.Base<ConfigNode>().Base<IVersionedConfigNode>().FormerName("Halvenir.Data.Config.DataConfigNode");
    type.Field("version", &DataConfigNode::version);
    type.Field("allowClear", &DataConfigNode::allowClear);
    type.Field("defaultDataContainerKey", &DataConfigNode::defaultDataContainerKey);
    type.Field("defaultLocalDataContainerKey", &DataConfigNode::defaultLocalDataContainerKey);
    type.Field("defaultCloudDataContainerKey", &DataConfigNode::defaultCloudDataContainerKey);
    type.Field("dataContainers", &DataConfigNode::dataContainers);
    type.Field("generatedDataContainers", &DataConfigNode::generatedDataContainers);
    type.Field("internalDataContainer", &DataConfigNode::internalDataContainer);
    type.Field("reinitializeCoreOnProfileSwitch", &DataConfigNode::reinitializeCoreOnProfileSwitch);
    type.Field("profiles", &DataConfigNode::profiles);
    type.Field("saveAllDataOnDeinitialization", &DataConfigNode::saveAllDataOnDeinitialization);
    type.Field("formerTypeNameDefinitions", &DataConfigNode::formerTypeNameDefinitions);
    type.Field("saveRequestBatcherTypeName", &DataConfigNode::saveRequestBatcherTypeName);
}

DataConfigNode::DataConfigNode()
    : dataContainers{LocalContainer()},
      internalDataContainer(std::make_shared<DataContainerConfiguration>(InternalContainer())) {
    // Set in the body because the keys are declared before `dataContainers`, so their initializers
    // would run while that list does not exist yet. Both become "Local", and the cloud key stays
    // empty.
    defaultDataContainerKey = defaultLocalDataContainerKey = dataContainers.front().key;
}

// True means that at least one name was rewritten. A node from an older version whose names all
// resolve gives false. Generated containers and the internal one are not looked at.
bool DataConfigNode::UpgradeVersion() {
    if (version >= CurrentVersion) return false;
    bool hasChanged = false;
    for (DataContainerConfiguration& container : dataContainers) {
        for (DataContainerDefinition& definition : container.dataContainerDefinitionHistory) {
            // A name that resolves directly is current and stays. Of the rest, those known as
            // former names are replaced by the type's present full name, and names that match
            // nothing are kept as they are.
            if (ReflectionUtility::GetType(definition.providerTypeName)) continue;
            if (const auto* provider = ReflectionUtility::GetTypeIncludingFormerNames(definition.providerTypeName)) {
                definition.providerTypeName = provider->FullName();
                hasChanged = true;
            }
        }
    }
    return hasChanged;
}

// The list holds no nulls, as the internal container is left out when it is not set. Pointers let
// generated containers stand beside the others without being cut down to their base.
std::vector<const DataContainerConfiguration*> DataConfigNode::GetAllDataContainers() const {
    std::vector<const DataContainerConfiguration*> all;
    if (internalDataContainer) all.push_back(internalDataContainer.get());
    for (const auto& container : dataContainers) all.push_back(&container);
    for (const auto& container : generatedDataContainers) all.push_back(&container);
    return all;
}

// The first match wins, so a configured container with the internal one's key would be hidden by
// it.
const DataContainerConfiguration* DataConfigNode::GetDataContainerConfig(const std::string& containerKey) const {
    for (const DataContainerConfiguration* container : GetAllDataContainers()) {
        if (container->key == containerKey) return container;
    }
    return nullptr;
}

// A container is searched completely, generated groups included, before the next one. A property
// that both a configured and a generated container define therefore belongs to the configured one.
DataConfigNode::PropertyConfig DataConfigNode::TryGetPropertyConfig(const std::string& propertyKey) const {
    for (const DataContainerConfiguration* container : GetAllDataContainers()) {
        if (const PropertyDefinition* definition = container->FindProperty(propertyKey)) return {container, definition};
    }
    return {};
}

}  // namespace Halvenir::Data::Configuration
