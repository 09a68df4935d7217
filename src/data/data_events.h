#pragma once

#include <memory>
#include <string>

#include "engine/runtime/event.h"

namespace Halvenir::Data {

class DataConflict;
class DataConflictResolutionStatus;
class IReadonlyDataContainer;

/// The events of the data service. The parts of the service raise them directly.
struct DataEvents {
    /// These pass the key of a container.
    engine::Event<const std::string&> WillInitializeContainer;
    engine::Event<const std::string&> ContainerInitializationSucceeded;
    engine::Event<const std::string&> ContainerInitializationFailed;
    engine::Event<const std::string&> DataFormatError;
    engine::Event<const std::string&> WillSaveContainer;
    engine::Event<const std::string&> SavingContainerSucceeded;
    engine::Event<const std::string&> SavingContainerFailed;

    /// These pass the key of a property. One that was loaded does not count as created; every removal raises
    /// `PropertyRemoved` and then `PropertyDeleted`.
    engine::Event<const std::string&> PropertyCreated;
    engine::Event<const std::string&> PropertyRemoved;
    engine::Event<const std::string&> PropertyDeleted;
    engine::Event<const std::string&> WillSaveProperty;
    engine::Event<const std::string&> SavingPropertySucceeded;
    engine::Event<const std::string&> SavingPropertyFailed;

    /// Passes the text of the error.
    engine::Event<const std::string&> DataSaveError;

    /// Only for providers that can hold two versions of the data, which the key-value store cannot.
    engine::Event<const std::shared_ptr<Data::DataConflict>&> DataConflict;
    engine::Event<const std::shared_ptr<DataConflictResolutionStatus>&> DataConflictResolutionFinished;
    /// Once per container, and for the current profile alone: its key, the current and the alternative data, and the
    /// actions that choose the one or the other.
    engine::Event<const std::string&, const std::shared_ptr<IReadonlyDataContainer>&,
                  const std::shared_ptr<IReadonlyDataContainer>&, const std::function<void()>&,
                  const std::function<void()>&>
        DataConflictLegacy;
};

}  // namespace Halvenir::Data
