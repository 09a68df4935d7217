#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/containers/data_container.h"
#include "engine/async/task.h"

namespace Halvenir::Data {

class DataContainerController;
class DataSaveController;

/// Merges the save requests for a container that arrive while it is being saved, or within its batch duration, into
/// one save. Its kinds differ in how they wait.
class SaveRequestBatcher : public engine::Tracked {
public:
    void Initialize(DataSaveController& controller) { saveController = &controller; }

    /// An immediate request ends the container's wait and takes all its other requests along.
    void RequestContainerSave(DataContainerController& controller, SaveTiming timing, KeyResultCallback callback);
    void RequestPropertySave(const std::shared_ptr<PropertyData>& entry, DataContainerController& controller,
                             SaveTiming timing, KeyResultCallback callback);

    void SaveBatchedRequestsForContainer(const std::string& containerKey, SaveTiming timing);
    /// Carries out every request immediately, and answers whether there were any.
    bool SaveAllBatchedRequests();

protected:
    /// Waits that many seconds of real time, and then calls `EndBatch`.
    virtual void BeginBatch(const std::string& containerKey, float duration) = 0;
    virtual void CancelBatch(const std::string& containerKey) = 0;
    void EndBatch(const std::string& containerKey);

private:
    using Callbacks = std::vector<KeyResultCallback>;

    struct ContainerRequest {
        DataContainerController* controller = nullptr;
        Callbacks callbacks;
    };

    using PropertyRequests = engine::OrderedMap<std::shared_ptr<PropertyData>, Callbacks>;

    void Schedule(const DataContainerController& controller, SaveTiming timing);
    PropertyRequests TakePropertyRequests(const std::string& containerKey);

    DataSaveController* saveController = nullptr;
    engine::OrderedMap<std::string, ContainerRequest> containerRequests;
    PropertyRequests propertyRequests;
    std::set<std::string> batchesInProgress;
};

}  // namespace Halvenir::Data

/// Waits in a task, for whole milliseconds.
class TaskSaveRequestBatcher final : public Halvenir::Data::SaveRequestBatcher {
private:
    void BeginBatch(const std::string& containerKey, float duration) override;
    void CancelBatch(const std::string& containerKey) override;
    engine::Task<> Wait(std::string containerKey, int milliseconds);

    std::map<std::string, engine::Task<>> waits;
};

/// Waits in a routine of the host.
class RoutineSaveRequestBatcher final : public Halvenir::Data::SaveRequestBatcher {
private:
    void BeginBatch(const std::string& containerKey, float duration) override;
    void CancelBatch(const std::string& containerKey) override;

    std::map<std::string, engine::RoutineHandle> waits;
};
