#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/properties/smart_property.h"

namespace Halvenir {

using StringProperty = SmartProperty<std::string>;

/// A tree of named texts and named subtrees: what every JSON text is read into, the configuration included.
/// Members are shared, never copied. Where a parameter is called `path`, it may be several keys joined by "/".
class PropertyTree {
public:
    using PropertyMap = engine::OrderedMap<std::string, std::shared_ptr<StringProperty>>;
    using TreeMap = engine::OrderedMap<std::string, std::shared_ptr<PropertyTree>>;

    static constexpr char ConfigTreeSeparatorChar = '/';
    static constexpr std::string_view NullText = "null";

    static void Describe(engine::Type<PropertyTree>& type);

    PropertyTree() = default;
    PropertyTree(const PropertyTree&) = delete;
    PropertyTree& operator=(const PropertyTree&) = delete;
    virtual ~PropertyTree() = default;

    const PropertyMap& Properties() const { return properties; }
    const TreeMap& PropertyTrees() const { return propertyTrees; }

    /// Whether the tree stands for an array, whose keys are "0", "1" and so on.
    bool HasSequentialLayout() const { return sequentialLayout; }
    void SetSequentialLayout(bool value) { sequentialLayout = value; }

    bool ContainsKey(const std::string& path) const;
    bool ContainsPropertyKey(const std::string& path) const;
    bool ContainsPropertyTreeKey(const std::string& path) const;

    /// Tries the path as one key first. Null when there is nothing.
    std::shared_ptr<StringProperty> GetProperty(const std::string& path) const;
    /// Creates whatever is missing on the way.
    std::shared_ptr<StringProperty> GetProperty(const std::string& path, std::string defaultValue);
    /// Tries the path as one key first. Null when there is nothing, with a warning if the path breaks off midway.
    std::shared_ptr<PropertyTree> GetPropertyTree(const std::string& path) const;

    /// A key that is taken is reported through the exception policy, and nothing is added.
    std::shared_ptr<StringProperty> AddProperty(std::string key, std::string value);
    void AddProperty(std::string key, std::shared_ptr<StringProperty> property);
    void AddPropertyTree(std::string key, std::shared_ptr<PropertyTree> tree);
    std::shared_ptr<StringProperty> AddOrUpdateProperty(const std::string& path, std::string value);

    bool RemoveProperty(const std::string& key);
    bool RemovePropertyTree(const std::string& key);

    /// Merges a patch, adopting its new members. Nothing is ever deleted, and only "null" replaces a subtree.
    /// Properties raise their events once their whole level is merged.
    virtual void Update(const PropertyTree& patch);

    /// Raised after a change to this level.
    engine::Event<> ObjectChanged;

protected:
    /// Shares the members of another tree in place of its own.
    void Adopt(const PropertyTree& other);

private:
    /// Follows a path to the tree that holds its last key, and leaves that key in `path`.
    const PropertyTree* FindParent(std::string& path) const;
    void MergeSubtree(const std::string& key, const std::shared_ptr<PropertyTree>& subtree);

    PropertyMap properties;
    TreeMap propertyTrees;
    bool sequentialLayout = false;
};

}  // namespace Halvenir
