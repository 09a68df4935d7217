/*
 * Decides for each save request whether it waits in the batcher, goes straight to its container,
 * or becomes a joint save of all containers with open moves. Counters for containers, for
 * properties and for properties by container record what is being saved, and requests that meet
 * such a save go to the batcher. When a save ends, its counters drop, events and callbacks run,
 * and then the requests that gathered for the container are carried out. Initialize must run
 * before anything can be batched. Completion handlers hold this controller by plain pointer, so it
 * must outlive the saves that it starts.
 */
#include "data/saving/data_save_controller.h"

#include "core/exceptions.h"
#include "core/log.h"
#include "core/utility/extension_methods.h"
#include "core/utility/reflection_utility.h"
#include "data/containers/data_container_controllers.h"
#include "data/data_events.h"
#include "data/properties/properties.h"
#include "data/saving/save_request_batcher.h"
#include "engine/runtime/log.h"

namespace Halvenir::Data {

namespace {

// Tells two failures apart: a type that is known but cannot be created, and a name that is not
// known at all. If reporting the failure does not throw, a task batcher stands in, so the result
// is not null.
std::shared_ptr<SaveRequestBatcher> CreateBatcher(const std::string& typeName) {
    if (auto batcher = Utility::ReflectionUtility::CreateInstance<SaveRequestBatcher>(typeName)) return batcher;
    Exceptions::Throw(std::runtime_error(
        Utility::ReflectionUtility::GetTypeIncludingFormerNames(typeName)
            ? fmt::format("Could not create instance of save request batcher of type '{0}'.", typeName)
            : fmt::format("Could not find type '{0}'.", typeName)));
    return std::make_shared<TaskSaveRequestBatcher>();
}

// Saves of one key can overlap, so this counts them instead of setting a flag. Each raise needs
// exactly one release, on failure as well, or later requests for the key keep going to the
// batcher.
void SetSaveStatus(std::map<std::string, Semaphore>& counters, const std::string& key, bool isSaving) {
    Semaphore& counter = counters[key];
    isSaving ? counter.Raise() : counter.Release();
    Log::InfoFormat("Set save status of '{0}' to '{1}'. Total '{2}'.", key, isSaving ? "True" : "False",
                    counter.Value());
}

// Looks the key up without adding it; a key that was never saved is not locked.
bool IsLocked(const std::map<std::string, Semaphore>& counters, const std::string& key) {
    const auto found = counters.find(key);
    return found != counters.end() && found->second.IsLocked();
}

/// A handler that throws must not cost the save, nor leave its container marked as being saved.
void RaiseSafely(engine::Event<const std::string&>& event, const std::string& argument) {
    engine::Contain("A handler of a save event", [&] { event.Raise(argument); });
}

}  // namespace

void DataSaveController::Initialize(std::string internalKey, const std::string& batcherTypeName) {
    internalContainerKey = std::move(internalKey);
    batcher = CreateBatcher(batcherTypeName);
    batcher->Initialize(*this);
}

void DataSaveController::FinishPendingSaves() {
    // The callback of one save may ask for another.
    for (bool wasBusy = true; wasBusy;) {
        wasBusy = batcher && batcher->SaveAllBatchedRequests();
        for (DataContainerController* controller : controllers.Controllers()) {
            if (controller->FinishThreadedSaves()) wasBusy = true;
        }
    }
}

void DataSaveController::SaveContainer(const std::string& containerKey, SaveTiming timing, KeyResultCallback callback) {
    Log::InfoFormat("Save Data Container '{0}'", containerKey);
    DataContainerController* controller = controllers.Find(containerKey);
    if (!controller) {
        Log::ErrorFormat("Unknown Data Container '{0}'", containerKey);
        // An unknown container still answers its callback, so a caller that counts results is not
        // left waiting.
        Notify(callback, containerKey, false);
    } else if (CheckBatchSaveCondition(*controller)) {
        batcher->RequestContainerSave(*controller, timing, std::move(callback));
    } else {
        SaveContainerExplicit(*controller, timing, std::move(callback));
    }
}

// The branches that start or batch a save return early. The others, for a missing property, a
// temporary one or a missing container, fall through to the failed result at the end.
void DataSaveController::SaveProperty(const std::string& propertyKey, SaveTiming timing, KeyResultCallback callback) {
    Log::InfoFormat("Save Data Property '{0}'", propertyKey);
    const Entry entry = properties.Find(propertyKey);
    if (!entry) {
        Log::WarningFormat("Property '{0}' not found.", propertyKey);
    } else if (entry->CurrentDataContainerKey().empty()) {
        Log::WarningFormat("Property '{0}' is a temporary property and as such cannot be saved.", propertyKey);
    } else if (DataContainerController* controller = controllers.Find(entry->CurrentDataContainerKey())) {
        // The property is checked as well as its container: if it moved from A to B while A was
        // saving it, B may look idle although the property is still being written.
        if (CheckBatchSaveCondition(*controller) || IsSavingProperty(propertyKey)) {
            return batcher->RequestPropertySave(entry, *controller, timing, std::move(callback));
        }
        return SavePropertyExplicit(entry, *controller, timing, std::move(callback));
    } else {
        Log::ErrorFormat("Cannot save property '{0}' because data container '{1}' does not exist.", propertyKey,
                         entry->CurrentDataContainerKey());
    }
    Notify(callback, propertyKey, false);
}

// Sorts the containers into three groups and gives one joint result. With two batched containers,
// one in a move and one direct, three results are collected: one from each batched container and
// one for the move and the direct container together.
void DataSaveController::SaveAll(SaveTiming timing, ResultCallback callback) {
    std::vector<DataContainerController*> batched;
    std::vector<DataContainerController*> direct;
    bool hasMoves = false;
    for (DataContainerController* controller : controllers.Controllers()) {
        if (controller->Key() == internalContainerKey) continue;
        // Batching is tested before moves. A batched container needs no handling of its moves
        // here, since SaveContainerExplicit looks for them when the batcher carries the request
        // out.
        if (CheckBatchSaveCondition(*controller)) {
            batched.insert(batched.begin(), controller);
        } else if (IsInvolvedInMove(controller->Key())) {
            hasMoves = true;
        } else {
            direct.push_back(controller);
        }
    }

    // Each batched container reports for itself; all others report together.
    const ResultCallback collect = CollectResults(batched.size() + 1, std::move(callback));
    for (DataContainerController* controller : batched) {
        batcher->RequestContainerSave(*controller, timing, [collect](const auto&, bool result) { collect(result); });
    }
    // The direct containers wait for the moves. If those fail, none of the direct ones is saved
    // and their shared result is false.
    const auto saveDirect = [this, direct, timing, collect](bool areMovesSaved) {
        if (!areMovesSaved) return collect(false);
        Log::Info("Save all properties");
        const ResultCallback collectDirect = CollectResults(direct.size(), collect);
        for (DataContainerController* controller : direct) {
            SaveAllContainerProperties(*controller, timing, [this, controller, timing, collectDirect](bool result) {
                collectDirect(result);
                SaveBatchedRequests(controller->Key(), timing);
            });
        }
    };
    // One call covers all open moves, however many containers take part, so the loop only notes
    // that there are some.
    hasMoves ? PerformMovedPropertiesSave(saveDirect) : saveDirect(true);
}

void DataSaveController::SaveContainerExplicit(DataContainerController& controller, SaveTiming timing,
                                               KeyResultCallback callback) {
    const std::string& key = controller.Key();
    Log::InfoFormat("Save Data Container Explicit '{0}'", key);
    // Holds its own copy of the key, and answers the caller before it starts the requests that
    // arrived during the save.
    const auto finish = [this, key, timing, callback](bool hasSucceeded) {
        Notify(callback, key, hasSucceeded);
        SaveBatchedRequests(key, timing);
    };
    if (!IsInvolvedInMove(key)) return SaveAllContainerProperties(controller, timing, finish);
    // While a move is open, this container cannot be saved alone without risking that its property
    // is stored twice or not at all. The whole group is saved instead, and its result counts as
    // this container's.
    PerformMovedPropertiesSave([this, key, finish](bool hasSucceeded) {
        RaiseContainerSaved(key, hasSucceeded);
        finish(hasSucceeded);
    });
}

void DataSaveController::SavePropertiesExplicit(std::vector<Entry> entries, SaveTiming timing,
                                                ResultCallback callback) {
    // What was deleted while its request waited must not come back.
    std::erase_if(entries, [&](const Entry& entry) { return properties.Find(entry->key) != entry; });
    std::vector<Entry> moved;
    std::vector<Entry> others;
    for (const Entry& entry : entries) {
        (IsInvolvedInMove(entry->CurrentDataContainerKey()) ? moved : others).push_back(entry);
    }
    // The entries of containers without moves can be saved by themselves. Otherwise the moves go
    // first, and their joint save covers the moved entries because it writes whole containers.
    if (moved.empty()) return SaveByContainers(entries, timing, std::move(callback));

    for (const Entry& entry : entries) RaiseSafely(events.WillSaveProperty, entry->key);
    PerformMovedPropertiesSave([this, entries, moved, others, timing, callback](bool hasSucceeded) {
        // On success only the moved entries are reported here, as SaveGroup reports the others. On
        // failure the others are never tried, so all entries are reported as failed.
        for (const Entry& entry : hasSucceeded ? moved : entries) RaisePropertySaved(entry->key, hasSucceeded);
        hasSucceeded ? SaveByContainers(others, timing, callback) : Notify(callback, false);
    });
}

bool DataSaveController::IsSavingContainer(const std::string& containerKey) const {
    return IsLocked(containerSaves, containerKey);
}

bool DataSaveController::IsSavingProperty(const std::string& propertyKey) const {
    return IsLocked(propertySaves, propertyKey);
}

bool DataSaveController::IsSavingPropertyInContainer(const std::string& containerKey) const {
    return IsLocked(propertySavesInContainer, containerKey);
}

// A container that does not batch still sends requests to the batcher while it, or a property in
// it, is being saved. They are taken up when that save ends.
bool DataSaveController::CheckBatchSaveCondition(const DataContainerController& controller) const {
    return batcher && (controller.Configuration().enableSaveBatching || IsSavingContainer(controller.Key()) ||
                       IsSavingPropertyInContainer(controller.Key()));
}

bool DataSaveController::IsInvolvedInMove(const std::string& containerKey) const {
    return properties.WasPropertyMovedToOrFromContainer(containerKey);
}

void DataSaveController::SavePropertyExplicit(const Entry& entry, DataContainerController& controller,
                                              SaveTiming timing, KeyResultCallback callback) {
    const std::string& key = entry->key;
    Log::InfoFormat("Save Property Explicit '{0}'", key);
    RaiseSafely(events.WillSaveProperty, key);
    // The default error lets this serve both ways of saving. A joint save passes only a result,
    // and the text of its errors is raised for each container instead. The controller is held by
    // reference and must outlive the save.
    const auto finish = [this, key, &controller, timing, callback](bool hasSucceeded, const std::string& error = {}) {
        RaisePropertySaved(key, hasSucceeded);
        Notify(callback, key, hasSucceeded);
        if (!error.empty()) {
            RaiseSafely(events.DataSaveError,
                        fmt::format("DataService failed to save property '{0}' with error:\n{1}.", key, error));
        }
        SaveBatchedRequests(controller.Key(), timing);
    };
    if (IsInvolvedInMove(controller.Key())) return PerformMovedPropertiesSave(finish);
    controller.SaveProperty(entry, timing, finish);
}

void DataSaveController::SaveAllContainerProperties(DataContainerController& controller, SaveTiming timing,
                                                    ResultCallback callback) {
    const std::string& key = controller.Key();
    RaiseSafely(events.WillSaveContainer, key);
    SetSaveStatus(containerSaves, key, true);
    controller.SaveAllProperties(timing, [this, key, callback](bool hasSucceeded, const std::string& error) {
        // Lowered before the events and the callback, so that a handler that asks for another save
        // does not find this one still counted.
        SetSaveStatus(containerSaves, key, false);
        RaiseContainerSaved(key, hasSucceeded);
        if (!hasSucceeded) {
            RaiseSafely(events.DataSaveError,
                        fmt::format("DataService failed to save data container '{0}' with error:\n{1}.", key, error));
        }
        callback(hasSucceeded);
    });
}

// Each container gets one save for all its entries, and the callback gets one result for all
// containers. Properties a and b in X and c in Y make two groups and so two results to collect. An
// entry that is listed twice is saved once.
void DataSaveController::SaveByContainers(const std::vector<Entry>& entries, SaveTiming timing,
                                          ResultCallback callback) {
    engine::OrderedMap<std::string, PropertyDataMap> groups;
    for (const Entry& entry : entries) groups[entry->CurrentDataContainerKey()][entry->key] = entry;
    const ResultCallback collect = CollectResults(groups.size(), std::move(callback));
    for (const auto& [containerKey, group] : groups) SaveGroup(containerKey, group, timing, collect);
}

void DataSaveController::SaveGroup(const std::string& containerKey, const PropertyDataMap& group, SaveTiming timing,
                                   ResultCallback callback) {
    DataContainerController* controller = controllers.Find(containerKey);
    if (!controller) {
        Log::ErrorFormat("Data container with key '{0}' does not exist.", containerKey);
        return callback(false);
    }
    for (const auto& [key, entry] : group) RaiseSafely(events.WillSaveProperty, key);
    for (const auto& [key, entry] : group) SetPropertySaveStatus(key, containerKey, true);
    Log::InfoFormat("Saving '{0}' {1} in container '{2}'", group.size(), group.size() == 1 ? "property" : "properties",
                    containerKey);
    const auto finish = [this, containerKey, group, timing, callback](bool hasSucceeded) {
        // All counters drop before the first event. In a single loop, the handler for the first
        // property would still find the rest of the group marked as being saved.
        for (const auto& [key, entry] : group) SetPropertySaveStatus(key, containerKey, false);
        for (const auto& [key, entry] : group) RaisePropertySaved(key, hasSucceeded);
        callback(hasSucceeded);
        SaveBatchedRequests(containerKey, timing);
    };
    controller->SaveProperties(group, timing, WithoutError(finish));
}

// Saves every container on either end of an open move, in order, and completes the moves only if
// all of it succeeded. After a failure they stay open, so the next save of such a container tries
// the group again.
void DataSaveController::PerformMovedPropertiesSave(ResultCallback callback) {
    const auto involved = ContainersOfMoves();
    // Marks the whole group for the whole sequence, so requests for a container whose turn is over
    // or still to come are batched. While one is written, its own save counts too: it goes from 1
    // to 2, back to 1, and to 0 at the end.
    for (const auto* controller : involved) SetSaveStatus(containerSaves, controller->Key(), true);

    // Always immediately: a property that moved between two of these saves could leave its source unsaved elsewhere.
    const auto save = [this, involved](std::size_t index, ResultCallback next) {
        // Each container is asked just before its turn. A refusal counts as a failed save, which
        // keeps the moves from being completed.
        involved[index]->CanSave([this, controller = involved[index], next](bool canSave) {
            canSave ? SaveAllContainerProperties(*controller, SaveTiming::Immediate, next) : next(false);
        });
    };
    RunInSequence(involved.size(), save, [this, involved, callback](bool hasSucceeded) {
        if (hasSucceeded) properties.CompleteMoves();
        for (const auto* controller : involved) SetSaveStatus(containerSaves, controller->Key(), false);
        callback(hasSucceeded);
        for (const auto* controller : involved) SaveBatchedRequests(controller->Key(), SaveTiming::Immediate);
    });
}

std::vector<DataContainerController*> DataSaveController::ContainersOfMoves() const {
    auto involved = controllers.Controllers();
    std::erase_if(involved, [&](const auto* controller) { return !IsInvolvedInMove(controller->Key()); });
    // For a property loaded from A and now in B, B is a target of A and is saved first, so the
    // property is stored in B before A is written without it. Containers that exchanged properties
    // both ways have no such order, hence the ignored cycles.
    const auto targetsOf = [&](const DataContainerController* source) {
        std::vector<DataContainerController*> targets;
        for (const Entry& entry : properties.MovedProperties()) {
            DataContainerController* target = controllers.Find(entry->CurrentDataContainerKey());
            if (target && entry->loadingDataContainerKey == source->Key()) targets.push_back(target);
        }
        return targets;
    };
    return ExtensionMethods::TopologicalSort(involved, targetsOf, ExtensionMethods::OnCycle::Ignore,
                                             &DataContainerController::Key);
}

// Keeps two counts in step: one for the property, one for its container. A group of three raises
// the container's count to 3, and it is back at 0 only after three releases.
void DataSaveController::SetPropertySaveStatus(const std::string& propertyKey, const std::string& containerKey,
                                               bool isSaving) {
    SetSaveStatus(propertySaves, propertyKey, isSaving);
    Semaphore& counter = propertySavesInContainer[containerKey];
    isSaving ? counter.Raise() : counter.Release();
}

void DataSaveController::RaisePropertySaved(const std::string& propertyKey, bool hasSucceeded) {
    RaiseSafely(hasSucceeded ? events.SavingPropertySucceeded : events.SavingPropertyFailed, propertyKey);
}

void DataSaveController::RaiseContainerSaved(const std::string& containerKey, bool hasSucceeded) {
    RaiseSafely(hasSucceeded ? events.SavingContainerSucceeded : events.SavingContainerFailed, containerKey);
}

void DataSaveController::SaveBatchedRequests(const std::string& containerKey, SaveTiming timing) {
    if (batcher) batcher->SaveBatchedRequestsForContainer(containerKey, timing);
}

}  // namespace Halvenir::Data
