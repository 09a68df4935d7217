#include "data/conflicts/data_conflict_controller.h"

#include "core/log.h"
#include "data/containers/data_container_controller.h"
#include "data/containers/data_container_utility.h"
#include "data/data.h"

namespace Halvenir::Data {

namespace {

void LogNotSubscribed(std::string_view step, std::string_view event) {
    Log::ErrorFormat(
        "{0} {1} Data Conflict occured, but {2} event is not subscribed to. This will cause unexpected behaviour of "
        "data. Make sure you subscribe to {2} event at initialization.",
        "DataService", step, event);
}

}  // namespace

void DataConflictController::Register(DataContainerController& controller) {
    const std::string& key = controller.Key();
    if (controller.Configuration().initializeConflictingContainers && key != service.InternalContainerKey()) {
        keysToInitialize.push_back(key);
    }
    controller.ContainerCreated.Add(this, [this, key](DataContainer& container) { Watch(key, container); });
}

void DataConflictController::Unregister(DataContainerController& controller) {
    controller.ContainerCreated.RemoveAll(this);
    if (const auto provider = controller.DataProvider()) {
        provider->WillCheckDataConflict.RemoveAll(this);
        provider->DataConflictChecked.RemoveAll(this);
        provider->DataConflictResolutionFinished.RemoveAll(this);
    }
}

void DataConflictController::Watch(const std::string& key, DataContainer& container) {
    container.DataConflict.Add(this, [this, key](const ConflictsByProfile& sides, const ConflictActions& actions) {
        pendingConflicts[key] = std::make_shared<DataContainerConflict>(sides, actions, profiles);
    });
    IDataProvider& provider = *container.Provider();
    provider.WillCheckDataConflict.Add(this, [this] { runningChecks.Raise(); });
    provider.DataConflictChecked.Add(this, &DataConflictController::OnDataConflictChecked);
    provider.DataConflictResolutionFinished.Add(this, [this, key](bool requiresCoreRestart, const std::string& error) {
        OnResolutionFinished(key, requiresCoreRestart, error);
    });
}

void DataConflictController::OnDataConflictChecked() {
    runningChecks.Release();
    if (runningChecks.IsLocked() || pendingConflicts.empty()) return;

    const auto conflict = std::make_shared<DataConflict>(std::exchange(pendingConflicts, {}));
    std::vector<std::shared_ptr<DataContainer>> sides;
    for (const std::string& key : keysToInitialize) {
        if (const auto* found = conflict->DataContainersConflicts().Find(key)) (*found)->CollectUninitialized(sides);
    }
    const auto report = [self = engine::Ref(this), conflict](bool hasSucceeded) {
        if (!self) return;
        if (hasSucceeded) return self->SignalPendingDataConflict(conflict);
        Log::Error("Failed to initialize container during conflict resolution.");
        conflict->ConflictResolutionFailed();
    };
    DataContainerUtility::InitializeContainersSequentially(std::move(sides), Access::ReadOnly, report);
}

void DataConflictController::SignalPendingDataConflict(const Conflict& conflict) {
    // The status comes first, because a legacy handler may resolve the conflict on the spot.
    pendingStatus = std::make_shared<DataConflictResolutionStatus>(*conflict);
    if (service.DataConflictLegacy.HasSubscribers()) SignalDataConflictLegacy(conflict);
    if (!service.DataConflict.HasSubscribers()) LogNotSubscribed("SignalPendingDataConflict", "DataConflict");
    service.DataConflict.Raise(conflict);
}

void DataConflictController::SignalDataConflictLegacy(const Conflict& conflict) {
    constexpr std::string_view Step = "SignalDataConflictLegacy";
    Log::Info(Step);
    const std::string profileKey = service.CurrentProfileKey();
    std::vector<std::shared_ptr<DataContainer>> sides;
    for (const auto& [key, containerConflict] : conflict->DataContainersConflicts()) {
        if (!containerConflict->ProfileConflictExists(profileKey)) {
            return Log::Error(
                "Unable to resolve conflict. DataConflictLegacy does not support projects with multiple profiles. Use "
                "DataConflict instead.");
        }
        containerConflict->CollectUninitialized(sides);
    }

    Log::InfoFormat("{0} initialize '{1}' before signaling DataConflictLegacy.", Step, sides.size());
    const auto signal = [self = engine::Ref(this), conflict, profileKey, Step](bool hasSucceeded) {
        Log::InfoFormat("{0} initialize result is '{1}'.", Step, hasSucceeded ? "True" : "False");
        if (!hasSucceeded) conflict->ConflictResolutionFailed();
        for (const auto& entry : conflict->DataContainersConflicts()) {
            if (!self) return;
            const auto& choice = entry.second;
            self->service.DataConflictLegacy.Raise(
                entry.first, choice->GetCurrentReadOnlyDataContainer(profileKey),
                choice->GetAlternativeReadOnlyDataContainer(profileKey), [choice] { choice->UseCurrentData(); },
                [choice] { choice->UseAlternativeData(); });
        }
    };
    DataContainerUtility::InitializeContainersSequentially(std::move(sides), Access::ReadOnly, signal);
}

void DataConflictController::OnResolutionFinished(const std::string& key, bool requiresCoreRestart,
                                                  const std::string& error) {
    if (!pendingStatus) return;
    pendingStatus->Record(key, requiresCoreRestart, error);
    if (!pendingStatus->IsFinished()) return;
    if (!service.DataConflictResolutionFinished.HasSubscribers()) {
        LogNotSubscribed("DataContainerControllerOnDataConflictResolutionFinished", "DataConflictResolutionFinished");
    }
    service.DataConflictResolutionFinished.Raise(std::exchange(pendingStatus, nullptr));
}

}  // namespace Halvenir::Data
