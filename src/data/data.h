#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/services/core_service.h"
#include "core/services/published.h"
#include "data/callbacks.h"
#include "data/data_events.h"
#include "data/profile.h"
#include "data/properties/property_request.h"
#include "engine/reflection/containers.h"

namespace Halvenir::Data {

class IDataProvider;

/// The player's saved data, published as `Core::Data()`: named properties, grouped into containers that are loaded and
/// saved as a whole. For the main thread only.
///
///     auto record = Core::Data()->GetProperty<int>("Canyon_record", 0);
///     record->SetValue(120);  // The container's saving mode decides when this is written.
///
/// Until the service is initialized, saves and deletions are refused with a warning.
class IDataService : public virtual IAsyncCoreService, public DataEvents {
public:
    using Keys = std::vector<std::string>;

    static void Describe(engine::Type<IDataService>& type);

    /// The live property of that key: the same object on every call, holding the stored value or else the default.
    /// A container that is configured for the key wins over the one named here. Null, after an error, when the key
    /// has another type. Throws for a type that needs `SmartProperty<T>::Register()` and never had it.
    template <class T>
    std::shared_ptr<SmartProperty<T>> GetProperty(std::string key, std::type_identity_t<T> defaultValue,
                                                  const std::string& containerKey) {
        const auto request = PropertyRequest::Of<T>(std::move(key), std::move(defaultValue));
        return std::dynamic_pointer_cast<SmartProperty<T>>(ResolveProperty(request, containerKey));
    }

    /// The same in the default container.
    template <class T>
    std::shared_ptr<SmartProperty<T>> GetProperty(std::string key, std::type_identity_t<T> defaultValue = {}) {
        return GetProperty<T>(std::move(key), std::move(defaultValue), DefaultContainerKey());
    }

    /// A property that belongs to no container and is never saved.
    template <class T>
    std::shared_ptr<SmartProperty<T>> GetTemporaryProperty(std::string key, std::type_identity_t<T> defaultValue = {}) {
        const auto request = PropertyRequest::Of<T>(std::move(key), std::move(defaultValue));
        return std::dynamic_pointer_cast<SmartProperty<T>>(ResolveTemporaryProperty(request));
    }

    template <class T>
    void SetPropertyValue(std::string key, std::type_identity_t<T> value, const std::string& containerKey) {
        if (const auto property = GetProperty<T>(std::move(key), {}, containerKey))
            property->SetValue(std::move(value));
    }

    template <class T>
    void SetPropertyValue(std::string key, std::type_identity_t<T> value) {
        SetPropertyValue<T>(std::move(key), std::move(value), DefaultContainerKey());
    }

    /// For a type that is known only at run time. An existing property is returned whatever its type.
    virtual std::shared_ptr<ISmartProperty> GetProperty(const std::string& key, const engine::TypeInfo& valueType,
                                                        const engine::Boxed& defaultValue,
                                                        const std::string& containerKey) = 0;
    virtual engine::OrderedMap<std::string, std::shared_ptr<ISmartProperty>> GetProperties(
        const std::string& containerKey) const = 0;
    virtual bool ContainsPropertyKey(const std::string& key) const = 0;
    /// Both are null for an unknown key.
    virtual const engine::TypeInfo* GetPropertyType(const std::string& key) const = 0;
    virtual const engine::TypeInfo* GetPropertyValueType(const std::string& key) const = 0;

    /// Forgets the property; its stored value stays until the container is next saved whole.
    virtual bool RemoveProperty(const std::string& key) = 0;
    /// Forgets the property and deletes its stored value.
    virtual void DeleteProperty(const std::string& key, ResultCallback callback = {}) = 0;
    /// Deletes nothing unless every key is known and named once.
    virtual void DeleteProperties(const Keys& keys, ResultCallback callback = {}) = 0;
    /// Moves all properties of one container into another, and saves both.
    virtual void MoveProperties(const std::string& sourceContainerKey, const std::string& targetContainerKey,
                                ResultCallback callback = {}) = 0;

    /// Each is empty when it is not configured.
    virtual std::string DefaultContainerKey() const = 0;
    virtual std::string DefaultLocalContainerKey() const = 0;
    virtual std::string DefaultCloudContainerKey() const = 0;
    virtual std::string InternalContainerKey() const = 0;

    virtual bool HasContainer(const std::string& containerKey) const = 0;
    virtual bool IsContainerInitialized(const std::string& containerKey) const = 0;
    virtual bool IsContainerInitializing(const std::string& containerKey) const = 0;
    /// Whether the container exists and runs on the provider that it was configured with.
    virtual bool IsContainerAvailable(const std::string& containerKey) const = 0;
    bool IsPersistanceSupported(const std::string& containerKey) const { return IsContainerAvailable(containerKey); }
    /// False when the stored data could not be decoded. Such a container refuses saves, but can be cleared.
    virtual bool IsDataFormatCorrect(const std::string& containerKey) const = 0;
    virtual std::shared_ptr<IDataProvider> GetDataProvider(const std::string& containerKey) const = 0;
    virtual bool IsResolvingConflict() const = 0;
    virtual void InitializeDataContainer(const std::string& containerKey, ResultCallback callback = {}) = 0;
    virtual void DeinitializeDataContainer(const std::string& containerKey, ResultCallback callback = {}) = 0;

    /// A save may be batched or finished on a thread; an immediate one is on disk when the call returns.
    /// Saving all leaves out the internal container.
    virtual void CanSave(const std::string& containerKey, KeyResultCallback callback) = 0;
    virtual void SaveAll(ResultCallback callback = {}) = 0;
    virtual void SaveAllImmediately(ResultCallback callback = {}) = 0;
    virtual void Save(const std::string& containerKey, KeyResultCallback callback = {}) = 0;
    virtual void SaveImmediately(const std::string& containerKey, KeyResultCallback callback = {}) = 0;
    virtual void SaveProperty(const std::string& key, KeyResultCallback callback = {}) = 0;
    virtual void SavePropertyImmediately(const std::string& key, KeyResultCallback callback = {}) = 0;

    /// Clearing deletes the stored data and forgets the properties: one that somebody still holds is no longer saved.
    virtual void ClearAll(ResultCallback callback = {}) = 0;
    virtual void Clear(const std::string& containerKey, ResultCallback callback = {}) = 0;
    /// These restart the framework whatever came of the clearing, and then report what did.
    virtual void ClearAllAndReinitialize(ResultCallback callback = {}) = 0;
    virtual void ClearAndReinitialize(const std::string& containerKey, ResultCallback callback = {}) = 0;
    /// For all their names, these two do not end the application.
    void ClearAllAndQuit() { ClearAllAndReinitialize(); }
    void ClearAndQuit(const std::string& containerKey) { ClearAndReinitialize(containerKey); }

    /// Empty when no profile has the stored identifier.
    virtual std::string CurrentProfileKey() = 0;
    /// Stores the choice and, if so configured, restarts the framework under it.
    virtual void SwitchProfile(const std::string& profileKey) = 0;
    virtual Keys GetProfilesKeys() const = 0;
    virtual std::shared_ptr<const IProfile> GetProfile(const std::string& profileKey) const = 0;
    virtual std::vector<std::shared_ptr<const IProfile>> GetProfiles() const = 0;
    virtual void GetProfileState(const std::string& profileKey, ProfileStateCallback callback) = 0;
    virtual void GetProfileState(const std::string& profileKey, const std::string& containerKey,
                                 ProfileStateCallback callback) = 0;
    /// Throws when the callback is empty.
    virtual void GetProfilesStates(ProfilesStatesCallback callback) = 0;
    virtual void ClearProfileData(const std::string& profileKey, ResultCallback callback = {}) = 0;
    virtual void ClearProfileData(const std::string& profileKey, const std::string& containerKey,
                                  ResultCallback callback = {}) = 0;

protected:
    virtual std::shared_ptr<ISmartProperty> ResolveProperty(const PropertyRequest& request,
                                                            const std::string& containerKey) = 0;
    virtual std::shared_ptr<ISmartProperty> ResolveTemporaryProperty(const PropertyRequest& request) = 0;
};

}  // namespace Halvenir::Data

namespace Core {

/// The data service, or null when the core has none.
inline std::shared_ptr<Halvenir::Data::IDataService> Data() {
    return Published<Halvenir::Data::IDataService>();
}

}  // namespace Core
