#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/containers/data_container_controller.h"
#include "data/profile.h"

namespace Halvenir::Data {

class DataConflictController;
struct DataEvents;

/// Owns the controller of each container, and runs the operations that span several of them.
class DataContainerControllers : public engine::Tracked {
public:
    DataContainerControllers(DataEvents& events, Properties& properties, DataConflictController& conflictController)
        : events(events), properties(properties), conflictController(conflictController) {}

    /// Also loads the container, if it is one that initializes automatically.
    void Create(const Configuration::DataContainerConfiguration& configuration, const std::string& profileIdentifier);
    void DeinitializeDataContainerControllers();

    /// In the order of their creation.
    std::vector<DataContainerController*> Controllers() const;
    /// Null for an unknown key.
    DataContainerController* Find(const std::string& key) const;

    void InitializeDataContainer(const std::string& key, ResultCallback callback);
    void DeinitializeDataContainer(const std::string& key, ResultCallback callback);

    void GetProfileState(const IProfile& profile, ProfileStateCallback callback);
    void GetProfileState(const IProfile& profile, const std::string& key, ProfileStateCallback callback);
    void CheckProfilesStatesSequential(std::vector<std::shared_ptr<const IProfile>> profiles,
                                       ProfilesStatesCallback callback);
    void ClearProfileData(const IProfile& profile, ResultCallback callback);
    void ClearProfileData(const IProfile& profile, const std::string& key, ResultCallback callback);

    void ClearAll(ResultCallback callback);
    void Clear(const std::string& key, ResultCallback callback);
    /// Deletes nothing unless the containers of all entries exist.
    void DeleteProperties(const std::vector<std::shared_ptr<PropertyData>>& entries, ResultCallback callback);

private:
    void Initialize(DataContainerController& controller, ResultCallback callback);
    /// Null, after a warning, when the container is unknown or is being initialized.
    DataContainerController* FindIdle(const std::string& key, std::string_view action) const;
    DataContainerController* FindOrWarn(const std::string& key) const;

    DataEvents& events;
    Properties& properties;
    DataConflictController& conflictController;
    engine::OrderedMap<std::string, std::unique_ptr<DataContainerController>> controllers;
};

}  // namespace Halvenir::Data
