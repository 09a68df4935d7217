#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/containers/data_container.h"

namespace Halvenir::Data {

/// Makes and starts containers.
class DataContainerUtility {
public:
    /// A container of the class that works with that formatter, not set up yet; null when there is none.
    static std::shared_ptr<DataContainer> CreateDataContainer(const std::string& formatterTypeName);

    /// Reads another provider's data in the layout of a configured container. Null after an error.
    static std::shared_ptr<IReadonlyDataContainer> CreateAndSetupDataContainer(const std::string& containerKey,
                                                                               std::shared_ptr<IDataProvider> provider);

    /// Skips null entries, and stops at the first failure.
    static void InitializeContainersSequentially(std::vector<std::shared_ptr<DataContainer>> containers, Access access,
                                                 ResultCallback callback);
};

}  // namespace Halvenir::Data
