/*
 * Gives the rest of the program one object for properties, containers, saving, clearing and
 * profiles. The state lies in the property registry and the profile list, which are held by value;
 * the conflict, container and saving controllers get references to them, to one another or to the
 * service itself. Simple lookups are answered straight from the registry or the profile list,
 * while saving, clearing and container changes take a callback for their outcome. The service
 * comes up and goes down through OnInitialize and OnDeinitialize, which are given callbacks as
 * well.
 */
#pragma once

#include "data/conflicts/data_conflict_controller.h"
#include "data/containers/data_container_controllers.h"
#include "data/data.h"
#include "data/profiles.h"
#include "data/properties/properties.h"
#include "data/saving/automatic_save_controller.h"
#include "data/saving/data_save_controller.h"

namespace Halvenir::Data {

/// Starts and stops the parts of the data layer in their order, and forwards to them.
class DataService : public AsyncCoreService, public IDataService, public std::enable_shared_from_this<DataService> {
public:
    // Inline, so that the source files that include this header share one string object and none
    // of them has to define it. The registry compares keys by their exact text, so a changed text
    // would name a different property.
    static inline const std::string CurrentProfileIdentifierPropertyKey = "dataServiceCurrentProfileId";

    static void Describe(engine::Type<DataService>& type);

    using IDataService::GetProperty;
    // The using-declaration above is needed because an override hides the base's other overloads
    // of the same name. Without it, calls on a DataService could reach only the GetProperty
    // declared here.
    std::shared_ptr<ISmartProperty> GetProperty(const std::string& key, const engine::TypeInfo& valueType,
                                                const engine::Boxed& defaultValue,
                                                const std::string& containerKey) override;
    engine::OrderedMap<std::string, std::shared_ptr<ISmartProperty>> GetProperties(
        const std::string& containerKey) const override;
    // True for a registered key whatever its container, so a temporary property counts too.
    bool ContainsPropertyKey(const std::string& key) const override { return properties.Find(key) != nullptr; }
    const engine::TypeInfo* GetPropertyType(const std::string& key) const override;
    const engine::TypeInfo* GetPropertyValueType(const std::string& key) const override;
    // Takes effect at once and gives false for an unknown key. Callers that still hold the
    // property keep their object, but the registry no longer knows it, and the next request for
    // the key makes a new one.
    bool RemoveProperty(const std::string& key) override { return properties.RemoveProperty(key); }
    void DeleteProperty(const std::string& key, ResultCallback callback) override;
    void DeleteProperties(const Keys& keys, ResultCallback callback) override;
    void MoveProperties(const std::string& sourceContainerKey, const std::string& targetContainerKey,
                        ResultCallback callback) override;

    std::string DefaultContainerKey() const override;
    std::string DefaultLocalContainerKey() const override;
    std::string DefaultCloudContainerKey() const override;
    std::string InternalContainerKey() const override;
    bool HasContainer(const std::string& containerKey) const override;
    bool IsContainerInitialized(const std::string& containerKey) const override;
    bool IsContainerInitializing(const std::string& containerKey) const override;
    bool IsContainerAvailable(const std::string& containerKey) const override;
    bool IsDataFormatCorrect(const std::string& containerKey) const override;
    std::shared_ptr<IDataProvider> GetDataProvider(const std::string& containerKey) const override;
    bool IsResolvingConflict() const override { return conflictController.IsResolvingConflict(); }
    void InitializeDataContainer(const std::string& containerKey, ResultCallback callback) override;
    void DeinitializeDataContainer(const std::string& containerKey, ResultCallback callback) override;

    void CanSave(const std::string& containerKey, KeyResultCallback callback) override;
    void SaveAll(ResultCallback callback) override;
    void SaveAllImmediately(ResultCallback callback) override;
    void Save(const std::string& containerKey, KeyResultCallback callback) override;
    void SaveImmediately(const std::string& containerKey, KeyResultCallback callback) override;
    void SaveProperty(const std::string& key, KeyResultCallback callback) override;
    void SavePropertyImmediately(const std::string& key, KeyResultCallback callback) override;

    void ClearAll(ResultCallback callback) override;
    void Clear(const std::string& containerKey, ResultCallback callback) override;
    void ClearAllAndReinitialize(ResultCallback callback) override;
    void ClearAndReinitialize(const std::string& containerKey, ResultCallback callback) override;

    std::string CurrentProfileKey() override;
    void SwitchProfile(const std::string& profileKey) override;
    Keys GetProfilesKeys() const override { return profiles.GetProfilesKeys(); }
    Profiles::Profile GetProfile(const std::string& profileKey) const override;
    // Copies the list but shares the profiles in it, so a caller can go on using its copy after
    // Profiles has been initialized again.
    std::vector<Profiles::Profile> GetProfiles() const override { return profiles.GetProfiles(); }
    void GetProfileState(const std::string& profileKey, ProfileStateCallback callback) override;
    void GetProfileState(const std::string& profileKey, const std::string& containerKey,
                         ProfileStateCallback callback) override;
    void GetProfilesStates(ProfilesStatesCallback callback) override;
    void ClearProfileData(const std::string& profileKey, ResultCallback callback) override;
    void ClearProfileData(const std::string& profileKey, const std::string& containerKey,
                          ResultCallback callback) override;

private:
    void OnInitialize(std::function<void(bool hasSucceeded)> callback) override;
    void OnDeinitialize(std::function<void()> callback) override;
    // Private here, yet callable through the base class where that gives access, since access is
    // checked against the type the call is made on and not against the override.
    std::shared_ptr<ISmartProperty> ResolveProperty(const PropertyRequest& request,
                                                    const std::string& containerKey) override;
    std::shared_ptr<ISmartProperty> ResolveTemporaryProperty(const PropertyRequest& request) override;

    void RegisterFormerTypeNames() const;
    void CreateControllers();
    void ShutDown(const std::function<void()>& callback);

    /// Before the service is initialized this warns, with the key as {0} and the service's name as {1}.
    bool CheckInitialized(std::string_view warning, const std::string& key = {}) const;
    bool CheckClearingAllowed() const;
    void SaveAll(SaveTiming timing, ResultCallback callback);
    void Save(const std::string& containerKey, SaveTiming timing, KeyResultCallback callback);
    void SaveProperty(const std::string& key, SaveTiming timing, KeyResultCallback callback);

    /// Null when no profile has the stored identifier.
    Profiles::Profile CurrentProfile();
    std::shared_ptr<SmartProperty<std::string>> ProfileIdentifierProperty();
    Profiles::Profile FindProfileOrWarn(const std::string& profileKey) const;

    Properties properties;
    Profiles profiles;
    // Members are built in the order of their declaration and destroyed in reverse. Each
    // controller takes references to members above it, so these exist before it is built and
    // outlive it. Moving a declaration up past one that it refers to would hand its constructor an
    // object that has not been built yet.
    DataConflictController conflictController{*this, profiles};
    DataContainerControllers controllers{*this, properties, conflictController};
    DataSaveController saveController{*this, properties, controllers};
    AutomaticSaveController automaticSaveController{properties, controllers, saveController};
    std::shared_ptr<Configuration::DataConfigNode> dataConfigNode;
    /// Kept, so that the current profile is still known after everything has been cleared.
    std::shared_ptr<SmartProperty<std::string>> currentProfileIdentifierProperty;
};

}  // namespace Halvenir::Data
