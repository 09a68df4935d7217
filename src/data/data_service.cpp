#include "data/data_service.h"

#include <set>

#include "core/config/config.h"
#include "core/core.h"
#include "core/log.h"
#include "core/services/service_attributes.h"
#include "core/utility/reflection_utility.h"
#include "engine/async/task.h"

namespace Halvenir::Data {

using Configuration::DataConfigNode;
using Utility::ReflectionUtility;

namespace {

constexpr std::string_view ServiceName = "DataService";
constexpr std::string_view NodeName = "DataConfigNode";

/// Any callback or event of the service may restart the framework, and then returns into the old service's code.
engine::Task<> KeepUntilNextFrame([[maybe_unused]] std::shared_ptr<DataService> service) {
    co_await engine::NextFrame();
}

void RestartCore(std::function<void()> callback) {
    Core::Deinitialize([callback] { Core::Initialize([callback](bool) { Notify(callback); }); });
}

ResultCallback RestartCoreAndReport(ResultCallback callback) {
    return [callback](bool isCleared) { RestartCore([callback, isCleared] { Notify(callback, isCleared); }); };
}

}  // namespace

void IDataService::Describe(engine::Type<IDataService>& type) {
    type.Interface().Base<IAsyncCoreService>().Attribute(Initialization::FailsCoreInitialization);
    type.Attribute(
        ServiceTypeKeyAttribute{"servicesFacade/servicesConfig/dataServiceType", "Halvenir.Data.DataService"});
}

void DataService::Describe(engine::Type<DataService>& type) {
    type.Base<AsyncCoreService>().Base<IDataService>().FormerName("Halvenir.Data.Data");
    type.Attribute(RequiredServicesAttribute{{"Halvenir.Engine.IFrameHookHostService"}});
    type.Attribute(InitializeAfterServicesAttribute{{"Halvenir.Logging.ILoggerConfiguratorService"}});
}

void DataService::OnInitialize(std::function<void(bool)> callback) {
    dataConfigNode = Core::Config()->GetDeserializedPropertyTree<DataConfigNode>(DataConfigNode::ConfigKey);
    RegisterFormerTypeNames();
    properties.PropertyCreated.Add(this, [this](const Properties::Entry& entry) { PropertyCreated.Raise(entry->key); });
    properties.PropertyRemoved.Add(this, [this](const Properties::Entry& entry) {
        PropertyRemoved.Raise(entry->key);
        PropertyDeleted.Raise(entry->key);
    });
    properties.Initialize(dataConfigNode);
    profiles.Initialize(dataConfigNode->profiles);
    CreateControllers();
    saveController.Initialize(InternalContainerKey(), dataConfigNode->saveRequestBatcherTypeName);
    automaticSaveController.AttachSaveEvents(dataConfigNode);
    callback(true);
}

void DataService::OnDeinitialize(std::function<void()> callback) {
    KeepUntilNextFrame(shared_from_this());
    properties.PropertyCreated.RemoveAll(this);
    properties.PropertyRemoved.RemoveAll(this);
    if (!dataConfigNode->saveAllDataOnDeinitialization) return ShutDown(callback);
    saveController.SaveAll(SaveTiming::Immediate, [this, callback](bool) { ShutDown(callback); });
}

void DataService::RegisterFormerTypeNames() const {
    for (const auto& [typeName, formerTypeName] : dataConfigNode->formerTypeNameDefinitions) {
        if (const engine::TypeInfo* type = ReflectionUtility::GetTypeIncludingFormerNames(typeName)) {
            ReflectionUtility::AddFormerTypeName(*type, formerTypeName);
        } else {
            Log::WarningFormat("Data Service unable to load type '{0}' from former type name definition. Check '{1}'.",
                               typeName, NodeName);
        }
    }
}

void DataService::CreateControllers() {
    // The internal container knows which profile the others are to be opened for.
    const auto* internal = dataConfigNode->internalDataContainer.get();
    if (internal) controllers.Create(*internal, {});
    const auto profile = CurrentProfile();
    for (const auto* container : dataConfigNode->GetAllDataContainers()) {
        if (container != internal) controllers.Create(*container, profile ? profile->UniqueIdentifier() : "");
    }
}

void DataService::ShutDown(const std::function<void()>& callback) {
    automaticSaveController.DetachSaveEvents();
    saveController.FinishPendingSaves();
    controllers.DeinitializeDataContainerControllers();
    Notify(callback);
}

bool DataService::CheckInitialized(std::string_view warning, const std::string& key) const {
    if (!IsInitialized()) Log::WarningFormat(warning, key, ServiceName);
    return IsInitialized();
}

std::shared_ptr<ISmartProperty> DataService::ResolveProperty(const PropertyRequest& request,
                                                             const std::string& containerKey) {
    return properties.GetProperty(request, containerKey);
}

std::shared_ptr<ISmartProperty> DataService::ResolveTemporaryProperty(const PropertyRequest& request) {
    return properties.GetTemporaryProperty(request);
}

std::shared_ptr<ISmartProperty> DataService::GetProperty(const std::string& key, const engine::TypeInfo& valueType,
                                                         const engine::Boxed& defaultValue,
                                                         const std::string& containerKey) {
    return properties.GetProperty(key, valueType, defaultValue, containerKey);
}

engine::OrderedMap<std::string, std::shared_ptr<ISmartProperty>> DataService::GetProperties(
    const std::string& containerKey) const {
    engine::OrderedMap<std::string, std::shared_ptr<ISmartProperty>> found;
    for (const auto& [key, entry] : properties.GetContainerProperties(containerKey)) found[key] = entry->property;
    return found;
}

const engine::TypeInfo* DataService::GetPropertyType(const std::string& key) const {
    const engine::TypeInfo* valueType = GetPropertyValueType(key);
    return valueType ? ISmartProperty::TypeFor(*valueType) : nullptr;
}

const engine::TypeInfo* DataService::GetPropertyValueType(const std::string& key) const {
    const auto entry = properties.Find(key);
    return entry ? &entry->property->ValueType() : nullptr;
}

void DataService::DeleteProperty(const std::string& key, ResultCallback callback) {
    if (!CheckInitialized("Cannot delete property '{0}' until '{1}' is initialized.", key)) {
        return Notify(callback, false);
    }
    const auto entry = properties.Find(key);
    if (!entry) Log::WarningFormat("Unable to remove property '{0}'.Properties does not exist.", key);
    DataContainerController* controller = entry ? controllers.Find(entry->CurrentDataContainerKey()) : nullptr;
    controller ? controller->DeleteProperty(key, SaveTiming::Deferrable, callback) : Notify(callback, false);
}

void DataService::DeleteProperties(const Keys& keys, ResultCallback callback) {
    if (!CheckInitialized("Cannot delete properties until '{1}' is initialized.")) return Notify(callback, false);
    std::vector<Properties::Entry> entries;
    for (const std::string& key : std::set(keys.begin(), keys.end())) {
        if (auto entry = properties.Find(key)) entries.push_back(std::move(entry));
    }
    if (entries.size() == keys.size()) return controllers.DeleteProperties(entries, std::move(callback));
    Log::Warning("Unable to remove all properties. Trying to remove properties that do not exist.");
    Notify(callback, false);
}

void DataService::MoveProperties(const std::string& sourceContainerKey, const std::string& targetContainerKey,
                                 ResultCallback callback) {
    properties.MoveProperties(sourceContainerKey, targetContainerKey);
    saveController.SaveContainer(targetContainerKey, SaveTiming::Deferrable,
                                 [callback](const std::string&, bool hasSucceeded) { Notify(callback, hasSucceeded); });
}

std::string DataService::DefaultContainerKey() const {
    return dataConfigNode ? dataConfigNode->defaultDataContainerKey : "";
}

std::string DataService::DefaultLocalContainerKey() const {
    return dataConfigNode ? dataConfigNode->defaultLocalDataContainerKey : "";
}

std::string DataService::DefaultCloudContainerKey() const {
    return dataConfigNode ? dataConfigNode->defaultCloudDataContainerKey : "";
}

std::string DataService::InternalContainerKey() const {
    return dataConfigNode && dataConfigNode->internalDataContainer ? dataConfigNode->internalDataContainer->key : "";
}

bool DataService::HasContainer(const std::string& containerKey) const {
    return dataConfigNode && dataConfigNode->GetDataContainerConfig(containerKey);
}

bool DataService::IsContainerInitialized(const std::string& containerKey) const {
    const DataContainerController* controller = controllers.Find(containerKey);
    return controller && controller->IsInitialized();
}

bool DataService::IsContainerInitializing(const std::string& containerKey) const {
    const DataContainerController* controller = controllers.Find(containerKey);
    return controller && controller->IsInitializing();
}

bool DataService::IsContainerAvailable(const std::string& containerKey) const {
    const DataContainerController* controller = controllers.Find(containerKey);
    return controller && !controller->IsFallbackProvider();
}

bool DataService::IsDataFormatCorrect(const std::string& containerKey) const {
    const DataContainerController* controller = controllers.Find(containerKey);
    return !controller || !controller->IsDataCorrupted();
}

std::shared_ptr<IDataProvider> DataService::GetDataProvider(const std::string& containerKey) const {
    const DataContainerController* controller = controllers.Find(containerKey);
    return controller ? controller->DataProvider() : nullptr;
}

void DataService::InitializeDataContainer(const std::string& containerKey, ResultCallback callback) {
    if (!CheckInitialized("Cannot initialize data container '{0}'. Data module is not yet initialized.",
                          containerKey)) {
        return Notify(callback, false);
    }
    controllers.InitializeDataContainer(containerKey, std::move(callback));
}

void DataService::DeinitializeDataContainer(const std::string& containerKey, ResultCallback callback) {
    if (!CheckInitialized("Cannot deinitialize data container '{0}'. Data module is not initialized.", containerKey)) {
        return Notify(callback, false);
    }
    controllers.DeinitializeDataContainer(containerKey, std::move(callback));
}

void DataService::CanSave(const std::string& containerKey, KeyResultCallback callback) {
    const auto report = [containerKey, callback](bool canSave) { Notify(callback, containerKey, canSave); };
    const bool isReady = CheckInitialized(
        "Cannot save data of data container '{0}' until all data containers are initialized", containerKey);
    DataContainerController* controller = isReady ? controllers.Find(containerKey) : nullptr;
    controller ? controller->CanSave(report) : report(false);
}

void DataService::SaveAll(ResultCallback callback) {
    SaveAll(SaveTiming::Deferrable, std::move(callback));
}

void DataService::SaveAllImmediately(ResultCallback callback) {
    SaveAll(SaveTiming::Immediate, std::move(callback));
}

void DataService::SaveAll(SaveTiming timing, ResultCallback callback) {
    if (!CheckInitialized("Cannot save all data until '{1}' is initialized.")) return Notify(callback, false);
    saveController.SaveAll(timing, std::move(callback));
}

void DataService::Save(const std::string& containerKey, KeyResultCallback callback) {
    Save(containerKey, SaveTiming::Deferrable, std::move(callback));
}

void DataService::SaveImmediately(const std::string& containerKey, KeyResultCallback callback) {
    Save(containerKey, SaveTiming::Immediate, std::move(callback));
}

void DataService::Save(const std::string& containerKey, SaveTiming timing, KeyResultCallback callback) {
    if (!CheckInitialized("Cannot save data container '{0}' until '{1}' is initialized.", containerKey)) {
        return Notify(callback, containerKey, false);
    }
    saveController.SaveContainer(containerKey, timing, std::move(callback));
}

void DataService::SaveProperty(const std::string& key, KeyResultCallback callback) {
    SaveProperty(key, SaveTiming::Deferrable, std::move(callback));
}

void DataService::SavePropertyImmediately(const std::string& key, KeyResultCallback callback) {
    SaveProperty(key, SaveTiming::Immediate, std::move(callback));
}

void DataService::SaveProperty(const std::string& key, SaveTiming timing, KeyResultCallback callback) {
    if (!CheckInitialized("Cannot save property '{0}' until '{1}' is initialized.", key)) {
        return Notify(callback, key, false);
    }
    saveController.SaveProperty(key, timing, std::move(callback));
}

bool DataService::CheckClearingAllowed() const {
    if (!dataConfigNode || dataConfigNode->allowClear) return true;
    Log::WarningFormat("'{0}' clearing properties is disabled in '{1}'. Check remote config to change this.",
                       ServiceName, NodeName);
    return false;
}

void DataService::ClearAll(ResultCallback callback) {
    CheckClearingAllowed() ? controllers.ClearAll(callback) : Notify(callback, false);
}

void DataService::Clear(const std::string& containerKey, ResultCallback callback) {
    CheckClearingAllowed() ? controllers.Clear(containerKey, callback) : Notify(callback, false);
}

void DataService::ClearAllAndReinitialize(ResultCallback callback) {
    ClearAll(RestartCoreAndReport(std::move(callback)));
}

void DataService::ClearAndReinitialize(const std::string& containerKey, ResultCallback callback) {
    Clear(containerKey, RestartCoreAndReport(std::move(callback)));
}

std::string DataService::CurrentProfileKey() {
    const auto profile = CurrentProfile();
    return profile ? profile->Key() : "";
}

void DataService::SwitchProfile(const std::string& profileKey) {
    if (CurrentProfileKey() == profileKey) return Log::WarningFormat("Profile already set to '{0}'", profileKey);
    const auto profile = FindProfileOrWarn(profileKey);
    if (!profile) return;
    currentProfileIdentifierProperty = ProfileIdentifierProperty();
    currentProfileIdentifierProperty->SetValue(profile->UniqueIdentifier());
    SaveProperty(CurrentProfileIdentifierPropertyKey, {});
    if (dataConfigNode->reinitializeCoreOnProfileSwitch) RestartCore({});
}

Profiles::Profile DataService::GetProfile(const std::string& profileKey) const {
    return profiles.GetProfile(profileKey);
}

void DataService::GetProfileState(const std::string& profileKey, ProfileStateCallback callback) {
    const auto profile = FindProfileOrWarn(profileKey);
    if (!profile) return Notify(callback, false, ProfileState{.key = profileKey, .isEmpty = false});
    controllers.GetProfileState(*profile, std::move(callback));
}

void DataService::GetProfileState(const std::string& profileKey, const std::string& containerKey,
                                  ProfileStateCallback callback) {
    const auto profile = FindProfileOrWarn(profileKey);
    if (!profile) return Notify(callback, false, ProfileState{.key = profileKey, .isEmpty = true});
    controllers.GetProfileState(*profile, containerKey, std::move(callback));
}

void DataService::GetProfilesStates(ProfilesStatesCallback callback) {
    controllers.CheckProfilesStatesSequential(profiles.GetProfiles(), std::move(callback));
}

void DataService::ClearProfileData(const std::string& profileKey, ResultCallback callback) {
    const auto profile = FindProfileOrWarn(profileKey);
    profile ? controllers.ClearProfileData(*profile, callback) : Notify(callback, false);
}

void DataService::ClearProfileData(const std::string& profileKey, const std::string& containerKey,
                                   ResultCallback callback) {
    const auto profile = FindProfileOrWarn(profileKey);
    profile ? controllers.ClearProfileData(*profile, containerKey, callback) : Notify(callback, false);
}

Profiles::Profile DataService::CurrentProfile() {
    if (!dataConfigNode) return nullptr;
    if (!currentProfileIdentifierProperty) currentProfileIdentifierProperty = ProfileIdentifierProperty();
    return profiles.GetProfileByIdentifier(currentProfileIdentifierProperty->Value());
}

std::shared_ptr<SmartProperty<std::string>> DataService::ProfileIdentifierProperty() {
    const auto property = GetProperty<std::string>(CurrentProfileIdentifierPropertyKey, {}, InternalContainerKey());
    // A damaged save may hold another type under the key, and must not stop the start.
    return property ? property : std::make_shared<SmartProperty<std::string>>();
}

Profiles::Profile DataService::FindProfileOrWarn(const std::string& profileKey) const {
    auto profile = profiles.GetProfile(profileKey);
    if (!profile) Log::WarningFormat("Profile does not exist '{0}'", profileKey);
    return profile;
}

}  // namespace Halvenir::Data
