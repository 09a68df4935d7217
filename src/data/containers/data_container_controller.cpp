#include "data/containers/data_container_controller.h"

#include "core/log.h"
#include "data/containers/data_container_utility.h"
#include "data/properties/properties.h"
#include "engine/runtime/log.h"

namespace Halvenir::Data {

using Configuration::DataContainerConfiguration;
using Configuration::DataContainerDefinition;

DataContainerController::DataContainerController(DataContainerConfiguration configuration,
                                                 std::string profileIdentifier, Properties& properties)
    : configuration(std::move(configuration)),
      profileIdentifier(std::move(profileIdentifier)),
      properties(properties) {}

void DataContainerController::Initialize(ResultCallback callback) {
    if (isInitializing || IsInitialized()) return Notify(callback, false);
    Log::InfoFormat("Initialize Data Container Controller for Data Container '{0}'", Key());
    if (!EnsureContainer()) return FinishInitialization(false, callback);

    isInitializing = true;
    dataContainer->Initialize(Access::ReadWrite, [this, callback](bool isContainerInitialized) {
        isInitializing = false;
        Load([this, callback, isContainerInitialized](bool isLoaded) {
            if (!isLoaded || !isContainerInitialized) return FinishInitialization(false, callback);
            const auto listener =
                std::dynamic_pointer_cast<IDataContainerControllerPropertiesLoadedCallback>(DataProvider());
            if (!listener) return FinishInitialization(true, callback);
            listener->OnPropertiesLoaded(*this,
                                         [this, callback](bool isReady) { FinishInitialization(isReady, callback); });
        });
    });
}

void DataContainerController::Deinitialize() {
    if (isInitializing || !IsInitialized()) return;
    DataProvider()->DataUpdated.RemoveAll(this);
    DataProvider()->PropertyDataUpdated.RemoveAll(this);
    dataContainer->Deinitialize();
}

void DataContainerController::IsProfileEmpty(const std::string& profile, EmptinessCallback callback) {
    if (!HasProfileSupport()) {
        Log::InfoFormat("Is Profile Empty Profile support disabled for container '{0}'.", Key());
        return Notify(callback, true, true);
    }
    if (!EnsureContainer()) return Notify(callback, false, true);
    DataProvider()->IsProfileEmpty(profile, std::move(callback));
}

void DataContainerController::ClearProfileData(const std::string& profile, ResultCallback callback) {
    if (!HasProfileSupport()) return Notify(callback, true);
    if (profile == profileIdentifier) return DeleteAllProperties(std::move(callback));
    if (!EnsureContainer()) return Notify(callback, false);
    DataProvider()->DeleteProfileData(profile, std::move(callback));
}

void DataContainerController::CanSave(ResultCallback callback) {
    if (!dataContainer) return Notify(callback, false);
    DataProvider()->CanSave(std::move(callback));
}

void DataContainerController::SaveAllProperties(SaveTiming timing, SaveCallback callback) {
    Log::InfoFormat("Saving data container '{0}'", Key());
    if (RefuseSave(callback)) return;
    PropertyDataMap entries = properties.GetContainerProperties(Key());
    for (const std::string& key : keysBeingDeleted) entries.Remove(key);
    dataContainer->SaveAll(std::move(entries), timing, std::move(callback));
}

void DataContainerController::SaveProperties(PropertyDataMap entries, SaveTiming timing, SaveCallback callback) {
    if (RefuseSave(callback)) return;
    for (const std::string& key : keysBeingDeleted) entries.Remove(key);
    dataContainer->SaveProperties(std::move(entries), timing, std::move(callback));
}

void DataContainerController::SaveProperty(const std::shared_ptr<PropertyData>& entry, SaveTiming timing,
                                           SaveCallback callback) {
    Log::InfoFormat("Saving property '{0}' in data container '{1}'", entry->key, Key());
    if (RefuseSave(callback)) return;
    if (keysBeingDeleted.contains(entry->key)) return Notify(callback, true, std::string());
    dataContainer->SaveProperty(entry, timing, std::move(callback));
}

void DataContainerController::SaveProperty(const std::string& propertyKey, KeyResultCallback callback) {
    const auto entry = properties.Find(propertyKey);
    if (!entry) return Notify(callback, propertyKey, false);
    SaveProperty(entry, SaveTiming::Immediate, [entry, callback](bool hasSucceeded, const std::string& error) {
        if (!hasSucceeded) Log::ErrorFormat("Failed to save property. Error: {0}", error);
        Notify(callback, entry->key, hasSucceeded);
    });
}

void DataContainerController::DeleteProperty(const std::string& key, SaveTiming timing, ResultCallback callback) {
    if (isSettingProperties) {
        Log::WarningFormat("Deleting property '{0}' is not possible while properties are being set up.", key);
        return Notify(callback, false);
    }
    DeleteProperties({key}, timing, std::move(callback));
}

void DataContainerController::DeleteProperties(const Keys& keys, SaveTiming timing, ResultCallback callback) {
    if (RefuseDeletion(callback)) return;
    keysBeingDeleted.insert(keys.begin(), keys.end());
    dataContainer->DeleteProperties(keys, timing, [this, keys, callback](bool hasSucceeded) {
        for (const std::string& key : keys) keysBeingDeleted.extract(key);
        if (hasSucceeded) {
            for (const std::string& key : keys) properties.RemoveProperty(key);
        }
        Notify(callback, hasSucceeded);
    });
}

void DataContainerController::DeleteAllProperties(ResultCallback callback) {
    if (RefuseDeletion(callback)) return;
    RemoveContainerProperties();
    dataContainer->DeleteAll([this, callback](bool hasSucceeded) {
        if (hasSucceeded) RemoveContainerProperties();
        Notify(callback, hasSucceeded);
    });
}

std::shared_ptr<ISmartProperty> DataContainerController::ResolveProperty(const PropertyRequest& request) {
    return properties.GetProperty(request, Key());
}

bool DataContainerController::HasProfileSupport() const {
    const DataContainerDefinition* definition = configuration.CurrentDataContainerDefinition();
    return definition && definition->enableProfileSupport;
}

bool DataContainerController::EnsureContainer() {
    if (dataContainer) return true;
    const DataContainerDefinition* current = configuration.CurrentDataContainerDefinition();
    dataContainer = CreateContainer(current ? *current : DataContainerDefinition());
    if (!dataContainer) return false;
    if (!dataContainer->IsAvailable()) {
        dataContainer = CreateContainer(DataContainerDefinition::Default());
        isFallbackProvider = true;
        Log::ErrorFormat(
            "Data provider '{0}' is unavailable. Data dataContainerKey '{1}' will use default data dataContainerKey",
            current->providerTypeName, Key());
    }
    dataContainer->SetSerializeOnThread(configuration.serializeOnThread);
    ContainerCreated.Raise(*dataContainer);
    return true;
}

std::shared_ptr<DataContainer> DataContainerController::CreateContainer(
    const DataContainerDefinition& definition) const {
    if (definition.formatterTypeName.empty()) {
        Log::Error(
            "Invalid formatter type. Check Data Config's Data Storing Config and Storing Config History of each "
            "provider.");
        return nullptr;
    }
    auto container = DataContainerUtility::CreateDataContainer(definition.formatterTypeName);
    if (container) container->SetupProvider(configuration.uniqueDataIdentifier, profileIdentifier, definition);
    return container;
}

void DataContainerController::Load(ResultCallback callback) {
    isLoadingProperties = true;
    // An error is held back, because the text may only be in an older layout.
    std::function<void()> signalError;
    const auto current = std::make_shared<std::optional<PropertyDataMap>>(
        dataContainer->TryLoadAll([&](std::function<void()> signal) { signalError = std::move(signal); }));

    const auto finish = [this, current, signalError, callback](std::optional<PropertyDataMap> older) {
        if (older) dataContainer->SaveAll(*older, SaveTiming::Immediate, {});
        if (const auto& loaded = older ? older : *current) {
            SetProperties(*loaded);
        } else {
            Notify(signalError);
            MarkCorrupted(
                fmt::format("Unable to load data from container '{0}'. Marking container as corrupted.", Key()));
        }
        isLoadingProperties = false;
        callback(!isDataCorrupted);
    };
    if (*current && !(*current)->empty()) return finish(std::nullopt);
    LoadOlderData(configuration.dataContainerDefinitionHistory.size() - 1, finish);
}

void DataContainerController::LoadOlderData(std::size_t historyIndex, LoadCallback callback) {
    if (historyIndex == 0) return callback(std::nullopt);
    const auto older = CreateContainer(configuration.dataContainerDefinitionHistory[historyIndex - 1]);
    if (!older) return LoadOlderData(historyIndex - 1, std::move(callback));

    older->Initialize(Access::ReadOnly, [this, older, historyIndex, callback](bool isInitialized) {
        auto loaded = isInitialized ? older->TryLoadAll([](const std::function<void()>&) {}) : std::nullopt;
        if (loaded && !loaded->empty()) return callback(std::move(loaded));
        LoadOlderData(historyIndex - 1, callback);
    });
}

void DataContainerController::SetProperties(const PropertyDataMap& loaded) {
    isSettingProperties = true;
    Log::Info([&] {
        std::string text = fmt::format("SetProperties in container '{0}':", Key());
        for (const auto& [key, entry] : loaded)
            text += fmt::format("\n'{0}' : '{1}'", key, entry->property->ToString());
        return text;
    });
    for (const auto& [key, entry] : loaded) {
        // An observer that throws must not keep the other properties from loading: the next save would drop them.
        engine::Contain(key, [&, &key = key, &entry = entry] { properties.SetPropertyData(key, entry, Key()); });
    }
    isSettingProperties = false;
}

void DataContainerController::FinishInitialization(bool hasSucceeded, const ResultCallback& callback) {
    if (hasSucceeded) {
        DataProvider()->DataUpdated.Add(this, &DataContainerController::OnDataUpdated);
        DataProvider()->PropertyDataUpdated.Add(this, &DataContainerController::OnPropertyDataUpdated);
        Log::InfoFormat("Data container controller '{0}' initialization succeeded", Key());
        InitializationSucceeded.Raise();
    } else {
        Log::InfoFormat("Data container controller '{0}' initialization failed", Key());
        InitializationFailed.Raise();
    }
    Notify(callback, hasSucceeded);
}

void DataContainerController::MarkCorrupted(const std::string& error) {
    isDataCorrupted = true;
    Log::Error(error);
    DataFormatError.Raise();
}

void DataContainerController::OnDataUpdated() {
    if (const auto loaded = dataContainer->TryLoadAll()) return SetProperties(*loaded);
    MarkCorrupted(
        fmt::format("Unable to load data from container '{0}' on data update. Marking container as corrupted.", Key()));
}

void DataContainerController::OnPropertyDataUpdated(const std::string& key) {
    if (const auto entry = dataContainer->TryLoad(key)) {
        Log::InfoFormat("Set Property data '{0}' in Data Container '{1}'", key, Key());
        return properties.SetPropertyData(key, entry, Key());
    }
    MarkCorrupted(fmt::format(
        "Unable to load data of property '{0}' from container '{1}'. Marking container as corrupted.", key, Key()));
}

bool DataContainerController::RefuseSave(const SaveCallback& callback) const {
    std::string reason;
    if (isDataCorrupted) {
        reason = fmt::format(
            "Trying to save properties of data container '{0}'. Saving is not possible after data has been corrupted.",
            Key());
    } else if (!IsLoaded()) {
        reason = fmt::format("Trying to save data container '{0}' before it is initialized.", Key());
    } else if (isSettingProperties) {
        reason = fmt::format(
            "Trying to save properties of data container '{0}'. Saving is not possible while properties are being set "
            "up.",
            Key());
    } else {
        return false;
    }
    isDataCorrupted ? Log::Error(reason) : Log::Warning(reason);
    Notify(callback, false, reason);
    return true;
}

bool DataContainerController::RefuseDeletion(const ResultCallback& callback) {
    if (isSettingProperties) {
        Log::Warning("Deleting properties is not possible while properties are being set up.");
    } else if (EnsureContainer()) {
        return false;
    }
    Notify(callback, false);
    return true;
}

void DataContainerController::RemoveContainerProperties() {
    for (const auto& [key, entry] : properties.GetContainerProperties(Key())) {
        Log::InfoFormat("Remove property '{0}' of container '{1}'.", key, Key());
        properties.RemoveProperty(key);
    }
}

}  // namespace Halvenir::Data
