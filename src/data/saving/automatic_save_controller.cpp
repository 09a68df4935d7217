/*
 * Turns application and property events into save requests for the save controller. The node's
 * patches, or else a container's own configuration, give each container a saving mode, and all
 * later decisions read that stored map. Pause and quit save the containers that are not manual
 * only. In aggressive containers a changed value is saved at once, while new properties are
 * gathered by container and saved at the end of the frame. Attaching must come before detaching,
 * which uses the node that was stored then.
 */
#include "data/saving/automatic_save_controller.h"

#include <algorithm>

#include "core/core.h"
#include "core/host/frame_hook_host.h"
#include "core/log.h"
#include "data/containers/data_container_controllers.h"
#include "data/properties/properties.h"
#include "data/saving/data_save_controller.h"
#include "engine/async/waits.h"

namespace Halvenir::Data {

void AutomaticSaveController::AttachSaveEvents(std::shared_ptr<Configuration::DataConfigNode> node) {
    dataConfigNode = std::move(node);
    dataConfigNode->UpdatedExternally.Add(this, &AutomaticSaveController::UpdateConfigSettings);
    // Needs the node stored above. It fills the modes and watches the properties that exist
    // already; the registry events below take care of later ones.
    UpdateConfigSettings();

    const auto host = Core::FrameHookHost();
    host->ApplicationPause.Add(this, [this](bool isPaused) {
        if (isPaused) SaveContainers();
    });
    // The order matters: the requests are made first, then whatever they left batched or on a
    // thread is finished before the application ends.
    host->ApplicationQuit.Add(this, [this] {
        SaveContainers();
        saveController.FinishPendingSaves();
    });
    properties.PropertyCreated.Add(this, &AutomaticSaveController::OnPropertyCreated);
    properties.PropertyPlaced.Add(this, &AutomaticSaveController::UpdateWatch);
    properties.PropertyRemoved.Add(this, &AutomaticSaveController::UpdateWatch);
}

// With the modes cleared, no entry counts as aggressive, so UpdateWatches only takes handlers
// away. An end-of-frame save that still waits then finds no mode for its containers and saves
// nothing.
void AutomaticSaveController::DetachSaveEvents() {
    if (const auto host = Core::FrameHookHost()) {
        host->ApplicationPause.RemoveAll(this);
        host->ApplicationQuit.RemoveAll(this);
    }
    dataConfigNode->UpdatedExternally.RemoveAll(this);
    properties.PropertyCreated.RemoveAll(this);
    properties.PropertyPlaced.RemoveAll(this);
    properties.PropertyRemoved.RemoveAll(this);
    savingModes.clear();
    UpdateWatches();
}

void AutomaticSaveController::UpdateConfigSettings() {
    engine::OrderedMap<std::string, SavingMode> modes;
    for (const DataContainerController* controller : controllers.Controllers()) {
        const auto* patched = dataConfigNode->GetDataContainerConfig(controller->Key());
        modes[controller->Key()] = (patched ? *patched : controller->Configuration()).savingMode;
    }
    // Patches that leave the modes as they were cost neither log lines nor a pass over all
    // properties.
    if (modes == savingModes) return;
    savingModes = std::move(modes);

    // Aggressive containers are saved on pause and quit too, so they count in both lines: three
    // minimal and two aggressive containers are logged as 5 and 2.
    const auto count = [&](SavingMode mode) {
        return std::ranges::count_if(savingModes, [mode](const auto& entry) { return entry.second == mode; });
    };
    Log::Info("Attaching automatic save events..");
    Log::InfoFormat("Attaching automatic save events for '{0}' minimal containers.",
                    count(SavingMode::Minimal) + count(SavingMode::Aggresive));
    Log::InfoFormat("Attaching automatic save events for '{0}' aggressive containers.", count(SavingMode::Aggresive));
    UpdateWatches();
}

void AutomaticSaveController::UpdateWatches() {
    for (const DataContainerController* controller : controllers.Controllers()) {
        for (const auto& [key, entry] : properties.GetContainerProperties(controller->Key())) UpdateWatch(entry);
    }
}

// The comparison with the registry rejects an entry that was removed, or whose key now belongs to
// another entry.
bool AutomaticSaveController::IsAggressive(const Entry& entry) const {
    const SavingMode* mode = savingModes.Find(entry->CurrentDataContainerKey());
    return mode && *mode == SavingMode::Aggresive && properties.Find(entry->key) == entry;
}

void AutomaticSaveController::UpdateWatch(const Entry& entry) {
    // Removing first keeps this repeatable: however often an entry is updated, it has at most one
    // handler of this controller.
    entry->property->SmartPropertyValueChanged.RemoveAll(this);
    if (!IsAggressive(entry)) return;
    // The entry lives for as long as it is watched: it is in the registry.
    entry->property->SmartPropertyValueChanged.Add(this, [this, watched = entry.get()] {
        // A copy, since a handler of the save may remove the property that owns the key.
        const std::string key = watched->key;
        Log::InfoFormat("Saving property '{0}' in container '{1}' because its value changed.", key,
                        watched->CurrentDataContainerKey());
        saveController.SaveProperty(key, SaveTiming::Immediate, {});
    });
}

void AutomaticSaveController::OnPropertyCreated(const Entry& entry) {
    if (!IsAggressive(entry)) return;
    UpdateWatch(entry);
    // A new property holds its default, which the next start gives it again, so its save may wait for the end of the
    // frame and serve all the properties made meanwhile: a first start makes a hundred and more, a few per frame.
    const auto host = Core::FrameHookHost();
    if (!host) return saveController.SaveProperty(entry->key, SaveTiming::Immediate, {});
    Log::InfoFormat("Saving property '{0}' in container '{1}' at the end of the frame, because it was just created.",
                    entry->key, entry->CurrentDataContainerKey());
    // Must be read before the insert. Three new properties in containers A, A and B within one
    // frame start one routine, which makes two container saves.
    const bool isWaiting = !containersOfNewProperties.empty();
    containersOfNewProperties.insert(entry->CurrentDataContainerKey());
    if (!isWaiting) host->StartRoutine(SaveNewPropertiesAtEndOfFrame(engine::Ref(this)));
}

// The reference is checked after the wait, because the controller may be gone by the end of the
// frame.
engine::Routine AutomaticSaveController::SaveNewPropertiesAtEndOfFrame(engine::Ref<AutomaticSaveController> self) {
    co_await engine::EndOfFrame();
    if (self) self->SaveContainersOfNewProperties();
}

void AutomaticSaveController::SaveContainersOfNewProperties() {
    // The set is emptied before the first save, so a property created by a handler starts a new
    // wait. Modes are looked up again, since they may have changed meanwhile.
    for (const std::string& key : std::exchange(containersOfNewProperties, {})) {
        const SavingMode* mode = savingModes.Find(key);
        if (mode && *mode == SavingMode::Aggresive) saveController.SaveContainer(key, SaveTiming::Immediate, {});
    }
}

void AutomaticSaveController::SaveContainers() {
    // The loop below saves the aggressive containers whole, new properties included, so the
    // waiting routine has nothing left to do.
    containersOfNewProperties.clear();
    // A copy, since a handler of a save may shut the service down.
    for (const auto& [key, mode] : engine::OrderedMap(savingModes)) {
        if (mode != SavingMode::ManualOnly) saveController.SaveContainer(key, SaveTiming::Immediate, {});
    }
}

}  // namespace Halvenir::Data
