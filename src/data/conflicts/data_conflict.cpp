/*
 * Gives access to both sides of a data conflict and tracks how it is settled. DataConflict keeps
 * one conflict per container key and passes lookups and decisions on to it. Each of those finds
 * its pair of containers by profile and lets a resolution take effect once.
 * DataConflictResolutionStatus gathers the outcomes as they are recorded.
 */
#include "data/conflicts/data_conflict.h"

#include <algorithm>

#include "core/log.h"

namespace Halvenir::Data {

using Container = std::shared_ptr<IReadonlyDataContainer>;

Container DataContainerConflict::GetCurrentReadOnlyDataContainer(const ProfileKey& profileKey) const {
    const ConflictingDataContainers* pair = Find(profileKey);
    return pair ? pair->currentDataContainer : nullptr;
}

Container DataContainerConflict::GetAlternativeReadOnlyDataContainer(const ProfileKey& profileKey) const {
    const ConflictingDataContainers* pair = Find(profileKey);
    return pair ? pair->alternativeDataContainer : nullptr;
}

// Adds to the list without clearing it. A pair may lack a side, which is skipped.
void DataContainerConflict::CollectUninitialized(std::vector<std::shared_ptr<DataContainer>>& list) const {
    for (const auto& [profile, pair] : containers) {
        for (const auto& side : {pair.alternativeDataContainer, pair.currentDataContainer}) {
            if (side && !side->IsInitialized()) list.push_back(side);
        }
    }
}

void DataContainerConflict::Resolve(const std::function<void()>& action) {
    // The flag is set before the action runs, so a second decision, even one made from within the
    // action, does nothing. An empty action still marks the conflict as resolved.
    if (!std::exchange(isResolved, true)) Notify(action);
}

const ConflictingDataContainers* DataContainerConflict::Find(const ProfileKey& profileKey) const {
    if (!profileKey) return containers.Find({});
    // Pairs are stored by the profile's unique identifier, while callers pass its key, so the key
    // is translated first.
    if (const auto profile = profiles.GetProfile(*profileKey)) return containers.Find(profile->UniqueIdentifier());
    Log::ErrorFormat("Profile with id '{0}' not found. Unable to get container.", *profileKey);
    return nullptr;
}

// Also true when there are no conflicts at all.
bool DataConflict::IsResolved() const {
    return std::ranges::all_of(conflicts, [](const auto& entry) { return entry.second->IsResolved(); });
}

void DataConflict::UseCurrentData() {
    for (const auto& [key, conflict] : conflicts) conflict->UseCurrentData();
}

void DataConflict::UseAlternativeData() {
    for (const auto& [key, conflict] : conflicts) conflict->UseAlternativeData();
}

void DataConflict::ConflictResolutionFailed() {
    for (const auto& [key, conflict] : conflicts) conflict->ConflictResolutionFailed();
}

Container DataConflict::GetCurrentReadOnlyDataContainer(const std::string& containerKey,
                                                        const DataContainerConflict::ProfileKey& profileKey) const {
    const auto* conflict = conflicts.Find(containerKey);
    return conflict ? (*conflict)->GetCurrentReadOnlyDataContainer(profileKey) : nullptr;
}

Container DataConflict::GetAlternativeReadOnlyDataContainer(const std::string& containerKey,
                                                            const DataContainerConflict::ProfileKey& profileKey) const {
    const auto* conflict = conflicts.Find(containerKey);
    return conflict ? (*conflict)->GetAlternativeReadOnlyDataContainer(profileKey) : nullptr;
}

DataConflictResolutionStatus::DataConflictResolutionStatus(const DataConflict& conflict) {
    for (const auto& entry : conflict.DataContainersConflicts()) containerKeys.push_back(entry.first);
}

// Record stores no empty errors, so an empty result means that the container succeeded or has not
// been recorded yet.
std::string DataConflictResolutionStatus::GetDataContainerConflictResolutionError(const std::string& key) const {
    return errors.contains(key) ? errors.at(key) : std::string();
}

// Failures count as resolved too, so call this once per container. One true among the restart
// flags is enough: false, true, false leaves a restart required.
void DataConflictResolutionStatus::Record(const std::string& key, bool requiresCoreRestart, const std::string& error) {
    ++resolvedConflictsCount;
    if (!error.empty()) errors[key] = error;
    if (requiresCoreRestart) isCoreRestartRequired = true;
}

}  // namespace Halvenir::Data
