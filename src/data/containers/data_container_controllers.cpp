#include "data/containers/data_container_controllers.h"

#include "core/log.h"
#include "data/conflicts/data_conflict_controller.h"
#include "data/data_events.h"

namespace Halvenir::Data {

void DataContainerControllers::Create(const Configuration::DataContainerConfiguration& configuration,
                                      const std::string& profileIdentifier) {
    const std::string key = configuration.key;
    controllers[key] = std::make_unique<DataContainerController>(configuration, profileIdentifier, properties);
    DataContainerController& controller = *controllers[key];
    controller.InitializationSucceeded.Add(this, [this, key] { events.ContainerInitializationSucceeded.Raise(key); });
    controller.InitializationFailed.Add(this, [this, key] { events.ContainerInitializationFailed.Raise(key); });
    controller.DataFormatError.Add(this, [this, key] { events.DataFormatError.Raise(key); });
    conflictController.Register(controller);
    if (configuration.initializeAutomatically) Initialize(controller, {});
}

void DataContainerControllers::DeinitializeDataContainerControllers() {
    for (DataContainerController* controller : Controllers()) {
        controller->InitializationSucceeded.RemoveAll(this);
        controller->InitializationFailed.RemoveAll(this);
        controller->DataFormatError.RemoveAll(this);
        conflictController.Unregister(*controller);
        controller->Deinitialize();
    }
}

std::vector<DataContainerController*> DataContainerControllers::Controllers() const {
    std::vector<DataContainerController*> all;
    for (const auto& [key, controller] : controllers) all.push_back(controller.get());
    return all;
}

DataContainerController* DataContainerControllers::Find(const std::string& key) const {
    const auto* controller = controllers.Find(key);
    return controller ? controller->get() : nullptr;
}

void DataContainerControllers::InitializeDataContainer(const std::string& key, ResultCallback callback) {
    DataContainerController* controller = FindIdle(key, "initialize");
    controller ? Initialize(*controller, std::move(callback)) : Notify(callback, false);
}

void DataContainerControllers::DeinitializeDataContainer(const std::string& key, ResultCallback callback) {
    DataContainerController* controller = FindIdle(key, "deinitialize");
    if (controller) controller->Deinitialize();
    Notify(callback, controller != nullptr);
}

void DataContainerControllers::GetProfileState(const IProfile& profile, ProfileStateCallback callback) {
    const auto all = Controllers();
    const auto hasSucceeded = std::make_shared<bool>(true);
    // The walk goes on for as long as the containers are empty.
    const auto ask = [all, hasSucceeded, id = profile.UniqueIdentifier()](std::size_t index, ResultCallback next) {
        all[index]->IsProfileEmpty(id, [hasSucceeded, next](bool hasAnswered, bool isEmpty) {
            if (!isEmpty) *hasSucceeded = hasAnswered;
            next(isEmpty);
        });
    };
    RunInSequence(all.size(), ask, [hasSucceeded, callback, key = profile.Key()](bool isEmpty) {
        Notify(callback, *hasSucceeded, ProfileState{key, isEmpty});
    });
}

void DataContainerControllers::GetProfileState(const IProfile& profile, const std::string& key,
                                               ProfileStateCallback callback) {
    const auto report = [callback, profileKey = profile.Key()](bool hasSucceeded, bool isEmpty) {
        Notify(callback, hasSucceeded, ProfileState{profileKey, isEmpty});
    };
    DataContainerController* controller = FindOrWarn(key);
    controller ? controller->IsProfileEmpty(profile.UniqueIdentifier(), report) : report(false, true);
}

void DataContainerControllers::CheckProfilesStatesSequential(std::vector<std::shared_ptr<const IProfile>> profiles,
                                                             ProfilesStatesCallback callback) {
    if (!callback) throw std::invalid_argument("callback");
    const auto states = std::make_shared<std::vector<ProfileState>>();
    const auto ask = [this, profiles, states](std::size_t index, ResultCallback next) {
        GetProfileState(*profiles[index], [states, next](bool hasSucceeded, const ProfileState& state) {
            states->push_back(state);
            next(hasSucceeded);
        });
    };
    RunInSequence(profiles.size(), ask, [states, callback](bool hasSucceeded) {
        if (!hasSucceeded) states->clear();
        callback(hasSucceeded, *states);
    });
}

void DataContainerControllers::ClearProfileData(const IProfile& profile, ResultCallback callback) {
    const auto all = Controllers();
    const auto clear = [all, id = profile.UniqueIdentifier()](std::size_t index, ResultCallback next) {
        all[index]->ClearProfileData(id, std::move(next));
    };
    RunInSequence(all.size(), clear, std::move(callback));
}

void DataContainerControllers::ClearProfileData(const IProfile& profile, const std::string& key,
                                                ResultCallback callback) {
    DataContainerController* controller = FindOrWarn(key);
    controller ? controller->ClearProfileData(profile.UniqueIdentifier(), callback) : Notify(callback, false);
}

void DataContainerControllers::ClearAll(ResultCallback callback) {
    if (controllers.empty()) return Notify(callback, false);
    const ResultCallback collect = CollectResults(controllers.size(), std::move(callback));
    for (DataContainerController* controller : Controllers()) {
        controller->DeleteAllProperties([collect, key = controller->Key()](bool hasSucceeded) {
            if (!hasSucceeded) Log::ErrorFormat("Failed to delete properties in '{0}'", key);
            collect(hasSucceeded);
        });
    }
}

void DataContainerControllers::Clear(const std::string& key, ResultCallback callback) {
    if (DataContainerController* controller = Find(key)) return controller->DeleteAllProperties(std::move(callback));
    Log::WarningFormat("'{0}' clear failed. Data Container '{1}' not found.", "DataService", key);
    Notify(callback, false);
}

void DataContainerControllers::DeleteProperties(const std::vector<std::shared_ptr<PropertyData>>& entries,
                                                ResultCallback callback) {
    engine::OrderedMap<DataContainerController*, std::vector<std::string>> groups;
    for (const auto& entry : entries) groups[Find(entry->CurrentDataContainerKey())].push_back(entry->key);
    if (groups.Contains(nullptr)) {
        Log::Warning("Unable to remove all properties. Trying to remove properties from non existing containers.");
        return Notify(callback, false);
    }
    const auto deleteGroup = [groups](std::size_t index, ResultCallback next) {
        const auto& [controller, keys] = std::to_address(groups.begin())[index];
        controller->DeleteProperties(keys, SaveTiming::Deferrable, std::move(next));
    };
    RunInSequence(groups.size(), deleteGroup, std::move(callback));
}

void DataContainerControllers::Initialize(DataContainerController& controller, ResultCallback callback) {
    events.WillInitializeContainer.Raise(controller.Key());
    controller.Initialize(std::move(callback));
}

DataContainerController* DataContainerControllers::FindIdle(const std::string& key, std::string_view action) const {
    DataContainerController* controller = Find(key);
    if (!controller) {
        Log::WarningFormat("Cannot {0} data container '{1}'. Container with this key not found.", action, key);
    } else if (controller->IsInitializing()) {
        Log::WarningFormat("Cannot {0} data container '{1}' while it's being initialized.", action, key);
        return nullptr;
    }
    return controller;
}

DataContainerController* DataContainerControllers::FindOrWarn(const std::string& key) const {
    DataContainerController* controller = Find(key);
    if (!controller) Log::WarningFormat("Data Container '{0}' does not exist.", key);
    return controller;
}

}  // namespace Halvenir::Data
