#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/host/semaphore.h"
#include "data/containers/data_container.h"

namespace Halvenir::Data {

class DataContainerController;
class DataContainerControllers;
class Properties;
class SaveRequestBatcher;
struct DataEvents;

/// Turns save requests into container saves. A request goes to the batcher when its container batches or is being
/// saved; containers that have exchanged properties are saved together.
class DataSaveController {
public:
    using Entry = std::shared_ptr<PropertyData>;

    DataSaveController(DataEvents& events, Properties& properties, DataContainerControllers& controllers)
        : events(events), properties(properties), controllers(controllers) {}

    void Initialize(std::string internalKey, const std::string& batcherTypeName);
    /// Carries out all that is batched and waits for all that is on a thread.
    void FinishPendingSaves();

    void SaveContainer(const std::string& containerKey, SaveTiming timing, KeyResultCallback callback);
    void SaveProperty(const std::string& propertyKey, SaveTiming timing, KeyResultCallback callback);
    /// Leaves out the internal container.
    void SaveAll(SaveTiming timing, ResultCallback callback);

    /// These two never batch: the batcher carries its requests out through them.
    void SaveContainerExplicit(DataContainerController& controller, SaveTiming timing, KeyResultCallback callback);
    void SavePropertiesExplicit(std::vector<Entry> entries, SaveTiming timing, ResultCallback callback);

    bool IsSavingContainer(const std::string& containerKey) const;
    bool IsSavingProperty(const std::string& propertyKey) const;
    bool IsSavingPropertyInContainer(const std::string& containerKey) const;

private:
    using Counters = std::map<std::string, Semaphore>;

    bool CheckBatchSaveCondition(const DataContainerController& controller) const;
    bool IsInvolvedInMove(const std::string& containerKey) const;
    void SavePropertyExplicit(const Entry& entry, DataContainerController& controller, SaveTiming timing,
                              KeyResultCallback callback);
    void SaveAllContainerProperties(DataContainerController& controller, SaveTiming timing, ResultCallback callback);
    void SaveByContainers(const std::vector<Entry>& entries, SaveTiming timing, ResultCallback callback);
    void SaveGroup(const std::string& containerKey, const PropertyDataMap& group, SaveTiming timing,
                   ResultCallback callback);
    void PerformMovedPropertiesSave(ResultCallback callback);
    /// The containers on either end of a move, each after those that it gives properties to.
    std::vector<DataContainerController*> ContainersOfMoves() const;

    void SetPropertySaveStatus(const std::string& propertyKey, const std::string& containerKey, bool isSaving);
    void RaisePropertySaved(const std::string& propertyKey, bool hasSucceeded);
    void RaiseContainerSaved(const std::string& containerKey, bool hasSucceeded);
    void SaveBatchedRequests(const std::string& containerKey, SaveTiming timing);

    DataEvents& events;
    Properties& properties;
    DataContainerControllers& controllers;
    /// Null until this is initialized, and nothing is batched so long.
    std::shared_ptr<SaveRequestBatcher> batcher;
    std::string internalContainerKey;
    Counters containerSaves;
    Counters propertySaves;
    Counters propertySavesInContainer;
};

}  // namespace Halvenir::Data
