#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/config_node.h"
#include "data/profile.h"
#include "data/providers/data_provider.h"

namespace Halvenir::Data {

/// When a container is saved without being asked to.
enum class SavingMode {
    /// When the application is paused or quits.
    Minimal,
    /// Also whenever one of its properties is created or changed.
    Aggresive,
    ManualOnly,
};

namespace Configuration {

/// One way of storing a container. The formatter decides between the binary and the per-key layout.
struct DataContainerDefinition {
    static void Describe(engine::Type<DataContainerDefinition>& type);

    /// The binary layout in the key-value store.
    static DataContainerDefinition Default();

    std::string providerTypeName;
    std::string formatterTypeName;
    SerializationFormat serializationFormat = SerializationFormat::Binary;
    bool enableProfileSupport = true;
};

/// Ties a property to a container. The number of its converters is its format version.
struct PropertyDefinition {
    static void Describe(engine::Type<PropertyDefinition>& type);

    std::string key;
    std::vector<std::string> converters;
};

struct GeneratedPropertiesDefinition {
    static void Describe(engine::Type<GeneratedPropertiesDefinition>& type);

    std::string generatorId;
    std::vector<PropertyDefinition> propertiesDefinitions;
};

struct DataContainerConfiguration {
    static void Describe(engine::Type<DataContainerConfiguration>& type);

    /// Null when the history is empty.
    const DataContainerDefinition* CurrentDataContainerDefinition() const;
    const PropertyDefinition* FindProperty(const std::string& propertyKey) const;

    std::string key;
    bool initializeAutomatically = true;
    /// Goes into the stored keys, so it must never change.
    std::string uniqueDataIdentifier;
    SavingMode savingMode = SavingMode::Minimal;
    bool enableSaveBatching = false;
    /// In seconds.
    float saveBatchingDuration = 0.0333f;
    bool serializeOnThread = true;
    /// Whether both sides of a conflict are loaded before it is reported.
    bool initializeConflictingContainers = false;
    std::vector<PropertyDefinition> propertiesDefinitions;
    std::vector<GeneratedPropertiesDefinition> generatedPropertiesDefinitions;
    /// Oldest first. The last one is in use; the others are only read, to migrate what they hold.
    std::vector<DataContainerDefinition> dataContainerDefinitionHistory;
};

struct GeneratedDataContainerConfiguration : DataContainerConfiguration {
    static void Describe(engine::Type<GeneratedDataContainerConfiguration>& type);

    std::string generatorId;
};

struct ProfileDefinition : IProfile {
    static void Describe(engine::Type<ProfileDefinition>& type);

    const std::string& Key() const override { return key; }
    const std::string& UniqueIdentifier() const override { return uniqueIdentifier; }

    std::string key;
    std::string uniqueIdentifier;
};

/// Keeps saves readable that name a type by an older name.
struct FormerTypeNameDefinition {
    static void Describe(engine::Type<FormerTypeNameDefinition>& type);

    std::string typeName;
    std::string formerTypeName;
};

/// The node "data". What its lookups point to lasts only until the next patch.
class DataConfigNode : public Halvenir::Config::ConfigNode, public Halvenir::Config::IVersionedConfigNode {
public:
    /// Both are null when no container defines the property.
    struct PropertyConfig {
        const DataContainerConfiguration* container = nullptr;
        const PropertyDefinition* definition = nullptr;
    };

    static constexpr std::string_view ConfigKey = "data";
    static constexpr int CurrentVersion = 1;

    static void Describe(engine::Type<DataConfigNode>& type);

    /// Begins with the containers "Local" and "Internal".
    DataConfigNode();

    std::string Key() const override { return std::string(ConfigKey); }
    /// Brings the providers' type names in a node from before version 1 up to date.
    bool UpgradeVersion() override;

    /// The internal one, the configured ones, the generated ones.
    std::vector<const DataContainerConfiguration*> GetAllDataContainers() const;
    const DataContainerConfiguration* GetDataContainerConfig(const std::string& containerKey) const;
    PropertyConfig TryGetPropertyConfig(const std::string& propertyKey) const;

    int version = CurrentVersion;
    bool allowClear = true;
    std::string defaultDataContainerKey;
    std::string defaultLocalDataContainerKey;
    std::string defaultCloudDataContainerKey;
    std::vector<DataContainerConfiguration> dataContainers;
    std::vector<GeneratedDataContainerConfiguration> generatedDataContainers;
    /// Holds what the data service itself must remember.
    std::shared_ptr<DataContainerConfiguration> internalDataContainer;
    bool reinitializeCoreOnProfileSwitch = true;
    std::vector<ProfileDefinition> profiles;
    bool saveAllDataOnDeinitialization = false;
    std::vector<FormerTypeNameDefinition> formerTypeNameDefinitions;
    std::string saveRequestBatcherTypeName = "TaskSaveRequestBatcher";
};

}  // namespace Configuration
}  // namespace Halvenir::Data
