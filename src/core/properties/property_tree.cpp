#include "core/properties/property_tree.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/exceptions.h"
#include "core/log.h"

namespace Halvenir {

void PropertyTree::Describe(engine::Type<PropertyTree>& type) {
    type.FormerName("Halvenir.Data.PropertyTree").FormerName("Halvenir.Data.Container");
    type.Field("properties", &PropertyTree::properties);
    type.Field("propertyTrees", &PropertyTree::propertyTrees);
    type.Field("sequentialLayout", &PropertyTree::sequentialLayout);
}

bool PropertyTree::ContainsKey(const std::string& path) const {
    return ContainsPropertyKey(path) || ContainsPropertyTreeKey(path);
}

bool PropertyTree::ContainsPropertyKey(const std::string& path) const {
    std::string key = path;
    const PropertyTree* parent = FindParent(key);
    return parent && parent->properties.Contains(key);
}

bool PropertyTree::ContainsPropertyTreeKey(const std::string& path) const {
    std::string key = path;
    const PropertyTree* parent = FindParent(key);
    return parent && parent->propertyTrees.Contains(key);
}

const PropertyTree* PropertyTree::FindParent(std::string& path) const {
    const size_t separator = path.find(ConfigTreeSeparatorChar);
    if (separator == std::string::npos) return this;
    const auto* subtree = propertyTrees.Find(path.substr(0, separator));
    path.erase(0, separator + 1);
    return subtree ? (*subtree)->FindParent(path) : nullptr;
}

std::shared_ptr<StringProperty> PropertyTree::GetProperty(const std::string& path) const {
    if (const auto* property = properties.Find(path)) return *property;
    const size_t separator = path.find(ConfigTreeSeparatorChar);
    if (separator == std::string::npos) return nullptr;
    const auto* subtree = propertyTrees.Find(path.substr(0, separator));
    return subtree ? (*subtree)->GetProperty(path.substr(separator + 1)) : nullptr;
}

std::shared_ptr<StringProperty> PropertyTree::GetProperty(const std::string& path, std::string defaultValue) {
    if (const auto* property = properties.Find(path)) return *property;
    const size_t separator = path.find(ConfigTreeSeparatorChar);
    if (separator == std::string::npos) return AddProperty(path, std::move(defaultValue));

    const std::string key = path.substr(0, separator);
    std::shared_ptr<PropertyTree> subtree = GetPropertyTree(key);
    if (!subtree) {
        subtree = std::make_shared<PropertyTree>();
        AddPropertyTree(key, subtree);
    }
    return subtree->GetProperty(path.substr(separator + 1), std::move(defaultValue));
}

std::shared_ptr<PropertyTree> PropertyTree::GetPropertyTree(const std::string& path) const {
    if (const auto* subtree = propertyTrees.Find(path)) return *subtree;
    const size_t separator = path.find(ConfigTreeSeparatorChar);
    if (separator == std::string::npos) return nullptr;
    if (const auto* subtree = propertyTrees.Find(path.substr(0, separator))) {
        return (*subtree)->GetPropertyTree(path.substr(separator + 1));
    }
    Log::WarningFormat("Requested path {0} cannot be resolved in property tree ", path);
    return nullptr;
}

std::shared_ptr<StringProperty> PropertyTree::AddProperty(std::string key, std::string value) {
    auto property = std::make_shared<StringProperty>(std::move(value));
    const bool isTaken = properties.Contains(key);
    AddProperty(std::move(key), property);
    return isTaken ? nullptr : property;
}

void PropertyTree::AddProperty(std::string key, std::shared_ptr<StringProperty> property) {
    if (properties.Contains(key)) {
        Exceptions::Throw(std::invalid_argument(
            fmt::format("A property with the same key '{0}' already exists in the property tree. Consider using "
                        "AddOrUpdateProperty method if you want different behaviour.",
                        key)));
        return;
    }
    properties[key] = std::move(property);
    ObjectChanged.Raise();
}

void PropertyTree::AddPropertyTree(std::string key, std::shared_ptr<PropertyTree> tree) {
    if (propertyTrees.Contains(key)) {
        Exceptions::Throw(std::invalid_argument(
            fmt::format("A property tree with the same key '{0}' already exists in the property tree.", key)));
        return;
    }
    propertyTrees[key] = std::move(tree);
    ObjectChanged.Raise();
}

std::shared_ptr<StringProperty> PropertyTree::AddOrUpdateProperty(const std::string& path, std::string value) {
    std::shared_ptr<StringProperty> property = GetProperty(path);
    if (!property) return AddProperty(path, std::move(value));
    property->SetValue(std::move(value));
    ObjectChanged.Raise();
    return property;
}

bool PropertyTree::RemoveProperty(const std::string& key) {
    if (!properties.Remove(key)) return false;
    ObjectChanged.Raise();
    return true;
}

bool PropertyTree::RemovePropertyTree(const std::string& key) {
    if (!propertyTrees.Remove(key)) return false;
    ObjectChanged.Raise();
    return true;
}

void PropertyTree::Update(const PropertyTree& patch) {
    for (const auto& [key, subtree] : patch.propertyTrees) MergeSubtree(key, subtree);

    struct Change {
        std::shared_ptr<StringProperty> property;
        std::string previous;
    };
    std::vector<Change> changes;
    for (const auto& [key, incoming] : patch.properties) {
        if (propertyTrees.Contains(key)) {
            if (incoming->Value() != NullText) {
                Log::Warning("The change from PropertyTree to Property is not supported for values other than 'null'!");
                continue;
            }
            propertyTrees.Remove(key);
            properties[key] = incoming;
        } else if (std::shared_ptr<StringProperty> property = GetProperty(key)) {
            std::string previous = property->Value();
            if (property->Update(incoming->Value())) changes.push_back({std::move(property), std::move(previous)});
        } else {
            properties[key] = incoming;
        }
    }

    for (const Change& change : changes) change.property->SendUpdateEvent(change.previous);
    ObjectChanged.Raise();
}

void PropertyTree::MergeSubtree(const std::string& key, const std::shared_ptr<PropertyTree>& subtree) {
    if (const std::shared_ptr<PropertyTree> existing = GetPropertyTree(key)) {
        existing->Update(*subtree);
        return;
    }
    properties.Remove(key);
    propertyTrees[key] = subtree;
}

void PropertyTree::Adopt(const PropertyTree& other) {
    properties = other.properties;
    propertyTrees = other.propertyTrees;
    sequentialLayout = other.sequentialLayout;
}

}  // namespace Halvenir
