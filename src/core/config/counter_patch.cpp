/*
 * Works out what a configuration held before any patch, so that a patch can be undone.
 * ThreeWayMerge walks a new patch and has AddOriginal record each member, as a value or, one level
 * down, as a subtree. At each level the counter-patch in force is asked before the configuration,
 * because the configuration already carries the patched values. RemoveSwappedSubtrees then
 * prepares the live configuration for the merge that undoes the old patch.
 */
#include "core/config/counter_patch.h"

#include "core/json/json_property.h"

namespace Halvenir::Config {
namespace {

using Serialization::Json::JsonObjectType;
using Serialization::Json::JsonProperty;

const PropertyTree* SubtreeOf(const PropertyTree* tree, const std::string& key) {
    return tree ? tree->GetPropertyTree(key).get() : nullptr;
}

/// The value that a key had before any patch; null when it had a subtree.
std::shared_ptr<StringProperty> OriginalProperty(const std::string& key, const PropertyTree* oldCounter,
                                                 const PropertyTree* config) {
    // The first tree that knows the key decides. With 1 packaged and 2 patched in, the
    // counter-patch holds 1 and the configuration 2, so a next patch to 3 still records 1.
    for (const PropertyTree* tree : {oldCounter, config}) {
        if (SubtreeOf(tree, key)) return nullptr;
        if (auto property = tree ? tree->GetProperty(key) : nullptr) return property;
    }
    return std::make_shared<JsonProperty>(std::string(PropertyTree::NullText), JsonObjectType::Null);
}

std::shared_ptr<PropertyTree> OriginalSubtree(const PropertyTree* oldCounter, const PropertyTree* config);

/// Adds the original of a member. Of a subtree only what `narrowing` sets is kept, when that is given.
void AddOriginal(PropertyTree& counter, const std::string& key, const PropertyTree* narrowing,
                 const PropertyTree* oldCounter, const PropertyTree* config) {
    // OriginalSubtree can come to one key from both trees; the first entry stands.
    if (counter.Properties().Contains(key) || counter.PropertyTrees().Contains(key)) return;
    if (auto property = OriginalProperty(key, oldCounter, config)) return counter.AddProperty(key, std::move(property));

    oldCounter = SubtreeOf(oldCounter, key);
    config = SubtreeOf(config, key);
    // A patch {a: {x: 1}} over a: {x: 5, y: 6} records only x: 5. If the patch sets a to a plain
    // value instead, the whole {x: 5, y: 6} is recorded, since all of it gets replaced.
    counter.AddPropertyTree(
        key, narrowing ? ThreeWayMerge(*narrowing, oldCounter, config) : OriginalSubtree(oldCounter, config));
}

/// A whole subtree as it was before any patch.
std::shared_ptr<PropertyTree> OriginalSubtree(const PropertyTree* oldCounter, const PropertyTree* config) {
    auto original = std::make_shared<PropertyTree>();
    // Either tree may have members that the other lacks. The walk supplies only the keys;
    // AddOriginal looks the values up in its own order.
    for (const PropertyTree* members : {config, oldCounter}) {
        if (!members) continue;
        for (const auto& [key, subtree] : members->PropertyTrees())
            AddOriginal(*original, key, nullptr, oldCounter, config);
        for (const auto& [key, property] : members->Properties())
            AddOriginal(*original, key, nullptr, oldCounter, config);
        if (members->HasSequentialLayout()) original->SetSequentialLayout(true);
    }
    return original;
}

}  // namespace

std::shared_ptr<PropertyTree> ThreeWayMerge(const PropertyTree& patch, const PropertyTree* oldCounter,
                                            const PropertyTree* config) {
    auto counter = std::make_shared<PropertyTree>();
    for (const auto& [key, subtree] : patch.PropertyTrees())
        AddOriginal(*counter, key, subtree.get(), oldCounter, config);
    for (const auto& [key, property] : patch.Properties()) AddOriginal(*counter, key, nullptr, oldCounter, config);
    return counter;
}

void RemoveSwappedSubtrees(PropertyTree& config, const PropertyTree& oldCounter, const PropertyTree* patch) {
    for (const auto& [key, property] : oldCounter.Properties()) {
        // With a: 1 in the counter-patch and a: {b: 2} in the configuration, the subtree goes, so
        // that 1 can come back.
        if (!SubtreeOf(patch, key)) config.RemovePropertyTree(key);
    }
    for (const auto& [key, subtree] : oldCounter.PropertyTrees()) {
        const auto* current = config.PropertyTrees().Find(key);
        if (current) RemoveSwappedSubtrees(**current, *subtree, SubtreeOf(patch, key));
    }
}

}  // namespace Halvenir::Config
