#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/properties/property_data.h"
#include "data/properties/property_request.h"

namespace Halvenir::Data {

namespace Configuration {
class DataConfigNode;
}

/// The registry of all properties, whatever their container. It makes them on request, takes in those that were
/// loaded, and notes which have changed their container.
class Properties {
public:
    using Entry = std::shared_ptr<PropertyData>;

    engine::Event<const Entry&> PropertyCreated;
    engine::Event<const Entry&> PropertyRemoved;
    /// Raised when an entry was loaded or has changed its container.
    engine::Event<const Entry&> PropertyPlaced;

    void Initialize(std::shared_ptr<const Configuration::DataConfigNode> node) { dataConfigNode = std::move(node); }

    std::shared_ptr<ISmartProperty> GetProperty(const PropertyRequest& request, const std::string& containerKey);
    std::shared_ptr<ISmartProperty> GetProperty(const std::string& key, const engine::TypeInfo& valueType,
                                                const engine::Boxed& defaultValue, const std::string& containerKey);
    std::shared_ptr<ISmartProperty> GetTemporaryProperty(const PropertyRequest& request);

    /// Null for an unknown key.
    Entry Find(const std::string& key) const;
    /// In the order of their keys, so that the same data always gives the same image.
    PropertyDataMap GetContainerProperties(const std::string& containerKey) const;
    bool RemoveProperty(const std::string& key);

    /// Takes in an entry that was loaded from that container, in its newest format. A property that exists already
    /// stays the same object and takes the loaded value.
    void SetPropertyData(const std::string& key, const Entry& loaded, const std::string& containerKey);

    void MoveProperties(const std::string& sourceContainerKey, const std::string& destinationContainerKey);
    /// The entries that are still stored in a container that they have left.
    const std::vector<Entry>& MovedProperties() const { return movedProperties; }
    bool WasPropertyMovedToOrFromContainer(const std::string& containerKey) const;
    /// To be called when the containers on both ends of every move have been saved.
    void CompleteMoves();

private:
    using Factory = std::function<std::shared_ptr<ISmartProperty>()>;

    Entry GetOrCreate(const std::string& key, const std::string& containerKey, const Factory& create);
    Entry Create(const std::string& key, const std::string& containerKey, std::shared_ptr<ISmartProperty> property,
                 std::uint32_t version);
    /// Empty, after an error, when there is no valid one.
    std::string ChooseContainer(const std::string& key, const std::string& requestedContainerKey) const;
    bool IsContainerConfigured(const std::string& containerKey) const;
    void DetectContainerChange(const Entry& entry, const std::string& containerKey);
    void Place(const Entry& entry);

    std::shared_ptr<const Configuration::DataConfigNode> dataConfigNode;
    std::map<std::string, Entry> entries;
    std::vector<Entry> movedProperties;
};

}  // namespace Halvenir::Data
