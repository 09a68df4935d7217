#pragma once

#include <memory>
#include <set>
#include <string>

#include "data/configuration/data_config_node.h"
#include "data/properties/property_data.h"
#include "engine/async/routine.h"

namespace Halvenir::Data {

class DataContainerControllers;
class DataSaveController;
class Properties;

/// Saves containers as their saving modes ask: when the application is paused or quits, and when a property changes.
class AutomaticSaveController : public engine::Tracked {
public:
    AutomaticSaveController(Properties& properties, DataContainerControllers& controllers,
                            DataSaveController& saveController)
        : properties(properties), controllers(controllers), saveController(saveController) {}

    /// From then on it follows the node's patches.
    void AttachSaveEvents(std::shared_ptr<Configuration::DataConfigNode> node);
    void DetachSaveEvents();

private:
    using Entry = std::shared_ptr<PropertyData>;

    void UpdateConfigSettings();
    /// Watches exactly the properties of aggressive containers.
    void UpdateWatches();
    bool IsAggressive(const Entry& entry) const;
    void UpdateWatch(const Entry& entry);
    void OnPropertyCreated(const Entry& entry);
    static engine::Routine SaveNewPropertiesAtEndOfFrame(engine::Ref<AutomaticSaveController> self);
    void SaveContainersOfNewProperties();
    void SaveContainers();

    Properties& properties;
    DataContainerControllers& controllers;
    DataSaveController& saveController;
    std::shared_ptr<Configuration::DataConfigNode> dataConfigNode;
    engine::OrderedMap<std::string, SavingMode> savingModes;
    /// Whose new properties wait for the end of the frame to be saved.
    std::set<std::string> containersOfNewProperties;
};

}  // namespace Halvenir::Data
