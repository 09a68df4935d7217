/*
 * Gathers save requests by container and passes them on to the save controller's explicit saves.
 * Container and property requests are kept with their callbacks until a batch ends, an immediate
 * request arrives, or a running save of the container finishes. Requests are taken out before they
 * are carried out, so a save that ends and asks for more finds only what came in since. The base
 * class keeps the requests and the set of running batches, and the two derived classes only supply
 * the timer, one with a task and one through the frame hook host.
 */
#include "data/saving/save_request_batcher.h"

#include "core/core.h"
#include "core/host/frame_hook_host.h"
#include "core/log.h"
#include "data/containers/data_container_controller.h"
#include "data/saving/data_save_controller.h"
#include "engine/math/scalar.h"

namespace Halvenir::Data {

void SaveRequestBatcher::RequestContainerSave(DataContainerController& controller, SaveTiming timing,
                                              KeyResultCallback callback) {
    Log::InfoFormat(timing == SaveTiming::Immediate ? "Saving all batched request immediately for container '{0}'"
                                                    : "Batching save container request for container '{0}'",
                    controller.Key());
    // Requests for one container merge: three of them make one save that answers three callbacks.
    ContainerRequest& request = containerRequests[controller.Key()];
    request.controller = &controller;
    request.callbacks.push_back(std::move(callback));
    Schedule(controller, timing);
}

void SaveRequestBatcher::RequestPropertySave(const std::shared_ptr<PropertyData>& entry,
                                             DataContainerController& controller, SaveTiming timing,
                                             KeyResultCallback callback) {
    Log::InfoFormat(timing == SaveTiming::Immediate
                        ? "Saving all batched request immediately for container of property '{0}'"
                        : "Batching save property request for property '{0}'",
                    entry->key);
    // The container is not stored with the request. It is read when requests are taken, so a
    // property that moves from A to B while it waits goes with B's requests.
    propertyRequests[entry].push_back(std::move(callback));
    Schedule(controller, timing);
}

void SaveRequestBatcher::SaveBatchedRequestsForContainer(const std::string& containerKey, SaveTiming timing) {
    const PropertyRequests taken = TakePropertyRequests(containerKey);
    const auto reportToProperties = [taken](bool hasSucceeded) {
        for (const auto& [entry, callbacks] : taken) {
            for (const KeyResultCallback& callback : callbacks) Notify(callback, entry->key, hasSucceeded);
        }
    };

    // A container save writes its properties too, so waiting property requests share its result
    // and need no save of their own. With neither kind waiting nothing happens, which ends the
    // chain of saves that call back here.
    if (const ContainerRequest* pending = containerRequests.Find(containerKey)) {
        // A copy, since the removal below ends the life of what the pointer refers to.
        const ContainerRequest request = *pending;
        containerRequests.Remove(containerKey);
        Log::InfoFormat("Executing batched save call for container '{0}'", containerKey);
        const auto report = [request, reportToProperties](const std::string& key, bool hasSucceeded) {
            reportToProperties(hasSucceeded);
            for (const KeyResultCallback& callback : request.callbacks) Notify(callback, key, hasSucceeded);
        };
        saveController->SaveContainerExplicit(*request.controller, timing, report);
    } else if (!taken.empty()) {
        std::vector<std::shared_ptr<PropertyData>> entries;
        for (const auto& [entry, callbacks] : taken) entries.push_back(entry);
        saveController->SavePropertiesExplicit(std::move(entries), timing, reportToProperties);
    }
}

// Keys are collected first because each save changes both maps. A key may be listed twice; its
// second call finds nothing left. Running timers are not stopped and simply find no requests
// later.
bool SaveRequestBatcher::SaveAllBatchedRequests() {
    std::vector<std::string> keys;
    for (const auto& [key, request] : containerRequests) keys.push_back(key);
    for (const auto& [entry, callbacks] : propertyRequests) keys.push_back(entry->CurrentDataContainerKey());
    for (const std::string& key : keys) SaveBatchedRequestsForContainer(key, SaveTiming::Immediate);
    return !keys.empty();
}

void SaveRequestBatcher::EndBatch(const std::string& containerKey) {
    // A batch that was cancelled is no longer in the set, so a timer that still fires for it does
    // nothing.
    if (batchesInProgress.erase(containerKey)) SaveBatchedRequestsForContainer(containerKey, SaveTiming::Deferrable);
}

// An immediate request also carries out everything that waited for the container. A deferrable one
// starts a timer only if none runs, and later ones do not extend it: with a duration of 2 seconds,
// requests at 0 and 1.5 are both saved at 2. Without batching no timer starts, and the request
// waits for the running save to end.
void SaveRequestBatcher::Schedule(const DataContainerController& controller, SaveTiming timing) {
    const std::string& key = controller.Key();
    if (timing == SaveTiming::Immediate) {
        if (batchesInProgress.erase(key)) CancelBatch(key);
        SaveBatchedRequestsForContainer(key, timing);
    } else if (controller.Configuration().enableSaveBatching && batchesInProgress.insert(key).second) {
        BeginBatch(key, controller.Configuration().saveBatchingDuration);
    }
}

SaveRequestBatcher::PropertyRequests SaveRequestBatcher::TakePropertyRequests(const std::string& containerKey) {
    PropertyRequests taken;
    // The member is emptied first, so entries of other containers can be put back during the loop.
    for (auto& [entry, callbacks] : std::exchange(propertyRequests, {})) {
        (entry->CurrentDataContainerKey() == containerKey ? taken : propertyRequests)[entry] = std::move(callbacks);
    }
    return taken;
}

}  // namespace Halvenir::Data

void TaskSaveRequestBatcher::BeginBatch(const std::string& containerKey, float duration) {
    // The duration is in seconds: 0.5 becomes 500 milliseconds, and Wait turns it back into 0.5
    // seconds.
    waits[containerKey] = Wait(containerKey, engine::ToInt(duration * 1000));
}

void TaskSaveRequestBatcher::CancelBatch(const std::string& containerKey) {
    waits[containerKey].Stop();
    Halvenir::Log::WarningFormat("The batching task cancellation exception occured: '{0}'",
                                 engine::TaskCancelled().what());
}

// Takes the key by value, because the coroutine outlives the call that passed it.
engine::Task<> TaskSaveRequestBatcher::Wait(std::string containerKey, int milliseconds) {
    co_await engine::RealSeconds(milliseconds / 1000.0);
    // BeginBatch has long returned by now, so an exception from the save is logged here.
    try {
        EndBatch(containerKey);
    } catch (const std::exception& error) {
        Halvenir::Log::ErrorFormat("Exception while starting data save batch:\n{0}", error.what());
    }
}

void RoutineSaveRequestBatcher::BeginBatch(const std::string& containerKey, float duration) {
    // The batcher may be gone when the host calls back, so the reference is checked first.
    const auto end = [self = engine::Ref(this), containerKey] {
        if (self) self->EndBatch(containerKey);
    };
    waits[containerKey] = Core::FrameHookHost()->InvokeAfterRealtime(end, duration);
}

void RoutineSaveRequestBatcher::CancelBatch(const std::string& containerKey) {
    // The host may already be gone at shutdown.
    if (const auto host = Core::FrameHookHost()) host->CancelInvokeAfter(waits[containerKey]);
}
