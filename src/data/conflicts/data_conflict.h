#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/containers/data_container.h"
#include "data/profiles.h"

namespace Halvenir::Data {

/// The two versions of one container's data, and the choice between them. Only the first choice counts.
class DataContainerConflict {
public:
    /// Without a profile's key, the data that is stored under no profile is meant.
    using ProfileKey = std::optional<std::string>;

    DataContainerConflict(ConflictsByProfile containers, ConflictActions actions, Profiles profiles)
        : containers(std::move(containers)), actions(std::move(actions)), profiles(std::move(profiles)) {}

    bool IsResolved() const { return isResolved; }
    void UseCurrentData() { Resolve(actions.useCurrent); }
    void UseAlternativeData() { Resolve(actions.useAlternative); }
    void ConflictResolutionFailed() { Resolve(actions.resolutionFailed); }

    bool ProfileConflictExists(const std::string& profileKey) const { return Find(profileKey) != nullptr; }
    /// Null when the profile has no conflict.
    std::shared_ptr<IReadonlyDataContainer> GetCurrentReadOnlyDataContainer(const ProfileKey& profileKey = {}) const;
    std::shared_ptr<IReadonlyDataContainer> GetAlternativeReadOnlyDataContainer(
        const ProfileKey& profileKey = {}) const;

    /// Adds the sides that cannot be read yet to a list.
    void CollectUninitialized(std::vector<std::shared_ptr<DataContainer>>& list) const;

private:
    void Resolve(const std::function<void()>& action);
    const ConflictingDataContainers* Find(const ProfileKey& profileKey) const;

    ConflictsByProfile containers;
    ConflictActions actions;
    Profiles profiles;
    bool isResolved = false;
};

/// The conflicts of all containers that were checked together. A choice goes for each that is still open.
class DataConflict {
public:
    using ByContainer = engine::OrderedMap<std::string, std::shared_ptr<DataContainerConflict>>;

    explicit DataConflict(ByContainer conflicts) : conflicts(std::move(conflicts)) {}

    const ByContainer& DataContainersConflicts() const { return conflicts; }
    bool IsResolved() const;
    void UseCurrentData();
    void UseAlternativeData();
    void ConflictResolutionFailed();

    /// Null when the container has no conflict.
    std::shared_ptr<IReadonlyDataContainer> GetCurrentReadOnlyDataContainer(
        const std::string& containerKey, const DataContainerConflict::ProfileKey& profileKey = {}) const;
    std::shared_ptr<IReadonlyDataContainer> GetAlternativeReadOnlyDataContainer(
        const std::string& containerKey, const DataContainerConflict::ProfileKey& profileKey = {}) const;

private:
    ByContainer conflicts;
};

/// How the providers fared in carrying out the choices of one conflict.
class DataConflictResolutionStatus {
public:
    explicit DataConflictResolutionStatus(const DataConflict& conflict);

    const std::vector<std::string>& ConflictingDataContainersKeys() const { return containerKeys; }
    bool IsFinished() const { return resolvedConflictsCount == containerKeys.size(); }
    bool IsSuccessful() const { return IsFinished() && errors.empty(); }
    bool IsCoreRestartRequired() const { return isCoreRestartRequired; }
    bool IsDataContainerConflictResolutionSuccessful(const std::string& key) const { return !errors.contains(key); }
    /// Empty when there was none.
    std::string GetDataContainerConflictResolutionError(const std::string& key) const;

    void Record(const std::string& key, bool requiresCoreRestart, const std::string& error);

private:
    std::vector<std::string> containerKeys;
    std::map<std::string, std::string> errors;
    std::size_t resolvedConflictsCount = 0;
    bool isCoreRestartRequired = false;
};

}  // namespace Halvenir::Data
