#pragma once

#include <memory>
#include <set>
#include <string>

#include "data/configuration/data_config_node.h"
#include "data/containers/data_container.h"
#include "data/properties/property_request.h"

namespace Halvenir::Data {

class Properties;

/// What a provider may do with its container's properties.
class IDataContainerController {
public:
    virtual ~IDataContainerController() = default;

    template <class T>
    std::shared_ptr<SmartProperty<T>> GetProperty(std::string key) {
        return std::dynamic_pointer_cast<SmartProperty<T>>(ResolveProperty(PropertyRequest::Of(std::move(key), T{})));
    }

    /// Saves immediately.
    virtual void SaveProperty(const std::string& propertyKey, KeyResultCallback callback) = 0;

protected:
    virtual std::shared_ptr<ISmartProperty> ResolveProperty(const PropertyRequest& request) = 0;
};

/// For a provider that has work to do once the properties are loaded. False fails the container's initialization.
class IDataContainerControllerPropertiesLoadedCallback {
public:
    virtual ~IDataContainerControllerPropertiesLoadedCallback() = default;

    virtual void OnPropertiesLoaded(IDataContainerController& controller, ResultCallback callback) = 0;
};

/// Owns one configured container for one profile. It loads it into the registry, migrating from older storage
/// definitions if need be, and guards its saves: data that could not be decoded is never overwritten.
class DataContainerController final : public IDataContainerController, public engine::Tracked {
public:
    using Keys = std::vector<std::string>;

    engine::Event<> InitializationSucceeded;
    engine::Event<> InitializationFailed;
    engine::Event<> DataFormatError;
    /// Raised once, before the container is initialized: the time to subscribe to it and to its provider.
    engine::Event<DataContainer&> ContainerCreated;

    DataContainerController(Data::Configuration::DataContainerConfiguration configuration,
                            std::string profileIdentifier, Properties& properties);

    const std::string& Key() const { return configuration.key; }
    /// As it was when the service started.
    const Data::Configuration::DataContainerConfiguration& Configuration() const { return configuration; }
    /// Null until the container is first needed.
    std::shared_ptr<IDataProvider> DataProvider() const { return dataContainer ? dataContainer->Provider() : nullptr; }
    bool IsInitialized() const { return IsLoaded() && !isDataCorrupted; }
    bool IsInitializing() const { return isInitializing; }
    bool IsDataCorrupted() const { return isDataCorrupted; }
    /// Whether the default storage stands in for a configured provider that is unavailable.
    bool IsFallbackProvider() const { return isFallbackProvider; }

    void Initialize(ResultCallback callback);
    void Deinitialize();

    void IsProfileEmpty(const std::string& profile, EmptinessCallback callback);
    void ClearProfileData(const std::string& profile, ResultCallback callback);

    void CanSave(ResultCallback callback);
    void SaveAllProperties(SaveTiming timing, SaveCallback callback);
    void SaveProperties(PropertyDataMap entries, SaveTiming timing, SaveCallback callback);
    void SaveProperty(const std::shared_ptr<PropertyData>& entry, SaveTiming timing, SaveCallback callback);
    void SaveProperty(const std::string& propertyKey, KeyResultCallback callback) override;
    /// Answers whether there were any.
    bool FinishThreadedSaves() { return dataContainer && dataContainer->FinishThreadedSaves(); }

    /// These take the properties out of the registry as well.
    void DeleteProperty(const std::string& key, SaveTiming timing, ResultCallback callback);
    void DeleteProperties(const Keys& keys, SaveTiming timing, ResultCallback callback);
    void DeleteAllProperties(ResultCallback callback);

private:
    using LoadCallback = std::function<void(std::optional<PropertyDataMap> loaded)>;

    std::shared_ptr<ISmartProperty> ResolveProperty(const PropertyRequest& request) override;

    bool IsLoaded() const { return dataContainer && dataContainer->IsInitialized() && !isLoadingProperties; }
    bool HasProfileSupport() const;
    bool EnsureContainer();
    std::shared_ptr<DataContainer> CreateContainer(
        const Data::Configuration::DataContainerDefinition& definition) const;

    void Load(ResultCallback callback);
    /// Looks for data under the definitions before that index, newest first.
    void LoadOlderData(std::size_t historyIndex, LoadCallback callback);
    void SetProperties(const PropertyDataMap& loaded);
    void FinishInitialization(bool hasSucceeded, const ResultCallback& callback);
    void MarkCorrupted(const std::string& error);
    void OnDataUpdated();
    void OnPropertyDataUpdated(const std::string& key);

    /// When no save is possible, logs the reason, reports it and answers true.
    bool RefuseSave(const SaveCallback& callback) const;
    bool RefuseDeletion(const ResultCallback& callback);
    void RemoveContainerProperties();

    Data::Configuration::DataContainerConfiguration configuration;
    std::string profileIdentifier;
    Properties& properties;
    std::shared_ptr<DataContainer> dataContainer;
    /// Still in the registry, but not to be saved again.
    std::multiset<std::string> keysBeingDeleted;
    bool isInitializing = false;
    bool isLoadingProperties = false;
    bool isSettingProperties = false;
    bool isDataCorrupted = false;
    bool isFallbackProvider = false;
};

}  // namespace Halvenir::Data
