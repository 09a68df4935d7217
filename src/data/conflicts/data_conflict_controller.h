#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/host/semaphore.h"
#include "data/conflicts/data_conflict.h"

namespace Halvenir::Data {

class DataContainerController;
class IDataService;

/// Gathers the conflicts that providers report until no check is running, hands them to the program as one, and tells
/// it when all have been resolved.
class DataConflictController : public engine::Tracked {
public:
    DataConflictController(IDataService& service, const Profiles& profiles) : service(service), profiles(profiles) {}

    void Register(DataContainerController& controller);
    void Unregister(DataContainerController& controller);
    bool IsResolvingConflict() const { return pendingStatus != nullptr; }

private:
    using Conflict = std::shared_ptr<DataConflict>;

    void Watch(const std::string& key, DataContainer& container);
    void OnDataConflictChecked();
    void SignalPendingDataConflict(const Conflict& conflict);
    void SignalDataConflictLegacy(const Conflict& conflict);
    void OnResolutionFinished(const std::string& key, bool requiresCoreRestart, const std::string& error);

    IDataService& service;
    const Profiles& profiles;
    /// The containers of which both sides are loaded before a conflict is reported.
    std::vector<std::string> keysToInitialize;
    Semaphore runningChecks;
    DataConflict::ByContainer pendingConflicts;
    std::shared_ptr<DataConflictResolutionStatus> pendingStatus;
};

}  // namespace Halvenir::Data
