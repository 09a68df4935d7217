/*
 * Turns subtrees of the configuration into typed objects and shares each object while somebody
 * holds it. A request by key finds the subtree, reuses its living object or reads a new one, and
 * remembers that one weakly by the identity of the subtree. Where no subtree can be used, the
 * caller gets an object of defaults from a second cache, which goes by path. A patch changes the
 * tree first and then the living objects found through the first cache.
 */
#include "core/config/config.h"

#include <stdexcept>

#include <fmt/format.h>

#include "core/config/live_update.h"
#include "core/json/json.h"
#include "core/log.h"
#include "core/utility/type_names.h"

namespace Halvenir::Config {
namespace {

using engine::Boxed;
using engine::TypeInfo;

const std::string ExtensionsKey = "extensions";

}  // namespace

Boxed Config::GetDeserializedPropertyTree(const TypeInfo& type, std::string_view key) {
    const std::string path(key);
    try {
        if (const std::shared_ptr<PropertyTree> tree = GetPropertyTree(path))
            return DeserializePropertyTree(tree, type, key);
        // A node written as a text or a number, say "{}" in quotes, is no node at all.
        const std::shared_ptr<StringProperty> value = GetProperty(path);
        // A written null is a normal way to ask for defaults, so it is not reported as an error.
        if (value && value->Value() != PropertyTree::NullText) {
            Log::ErrorFormat(
                "The config node {0} is '{1}' where an object was expected ({2}, at {0}). Defaulting values", key,
                value->Value(), source.empty() ? "the configuration" : source);
        }
    } catch (const std::exception& exception) {
        // A failed read leaves nothing in the cache of read nodes, so the next request for this
        // key tries the subtree again.
        Log::ErrorFormat("Error while deserializing config for key {0}:\n{1}\n{2}. Defaulting values", key,
                         Utility::TypeNameOf(typeid(exception)), exception.what());
    }
    return DefaultNode(type, path);
}

Boxed Config::DeserializePropertyTree(const std::shared_ptr<PropertyTree>& tree, const TypeInfo& type,
                                      std::string_view key) {
    // An object of the requested class or of one derived from it is shared. After a mismatch the
    // subtree is read anew, and the new object takes over the cache entry.
    if (Boxed living = LivingNode(tree)) {
        if (living.type->IsA(type)) return living;
        Log::ErrorFormat(
            "Requested property tree as type '{0}' is incompatible with instance cache (type '{1}'). This error might "
            "be caused because an incorrect type or property tree key was selected for getting a deserialized "
            "property tree from Config.",
            type.FullName(), living.type->FullName());
    }

    Boxed node = Serialization::Json::DeserializeFromPropertyTree(type, tree, {source, key});
    // The upgrade runs before the merge, so extensions add to values that are already current. The
    // node is remembered only after both, so one that throws on the way is never shared.
    if (const auto versioned = node.As<IVersionedConfigNode>()) versioned->UpgradeVersion();
    MergeExtensions(node);
    deserializedObjectsReferences[tree] = {node.type, node.pointer};
    return node;
}

void Config::Update(const PropertyTree& patch) {
    // The tree has to be merged first, because the loop looks up each subtree in it, including
    // those that the patch has just added.
    PropertyTree::Update(patch);
    for (const auto& [key, subtree] : patch.PropertyTrees()) {
        const Boxed node = LivingNode(GetPropertyTree(key));
        // A subtree that was asked for as a tree is its own node, and has just been merged.
        if (node && !node.As<PropertyTree>()) UpdateContents(node.View(), *subtree);
    }
}

// The template calls this when C++ knows the class as a notifier; the check is that its registered
// description says the same.
void Config::RequireDescribedBase(const TypeInfo& type) {
    if (type.IsA(engine::TypeOf<IExternalUpdateNotifier>())) return;
    throw std::logic_error(
        fmt::format("The node class '{0}' must be registered, with its base in its description.", type.FullName()));
}

Boxed Config::GetConfigNode(const TypeInfo& type) {
    if (type.IsA(engine::TypeOf<JsonConfigNode>())) {
        return GetDeserializedPropertyTree(type, JsonConfigNode::GetConfigKey(type));
    }
    Log::ErrorFormat(
        "Unable to retrieve config node key for config node of type '{0}'. Please provide config node explicitly for "
        "this type.",
        type.FullName());
    return {};
}

Boxed Config::DefaultNode(const TypeInfo& type, const std::string& key) {
    if (Boxed living = defaultObjectsReferences[key].Lock()) return living;
    Log::InfoFormat("Could not find property tree data under {0}. Defaulting values!", key);
    Boxed node = type.Create();
    // The reference is weak: once the last holder lets go, the next request logs again and creates
    // a fresh object.
    defaultObjectsReferences[key] = {node.type, node.pointer};
    return node;
}

Boxed Config::LivingNode(const std::shared_ptr<PropertyTree>& tree) const {
    const auto entry = deserializedObjectsReferences.find(tree);
    return entry != deserializedObjectsReferences.end() ? entry->second.Lock() : Boxed();
}

void Config::MergeExtensions(const Boxed& node) const {
    const std::shared_ptr<PropertyTree> extensions = GetPropertyTree(ExtensionsKey);
    const std::shared_ptr<ConfigNode> extended = node.As<ConfigNode>();
    // Nodes outside the `ConfigNode` family, such as a `JsonConfigNode`, take no extensions.
    if (!extensions || !extended) return;

    for (const auto& [index, tree] : extensions->PropertyTrees()) {
        // The try block sits inside the loop, so one broken extension is logged and the others are
        // still merged.
        try {
            const auto extension = Serialization::Json::DeserializeFromPropertyTree<ConfigNodeExtension>(tree);
            if (node.type->IsA(extension->ExtendedType())) extension->MergeTo(*extended);
        } catch (const std::exception& exception) {
            Log::ErrorFormat("Config extension {0} is skipped: {1}", index, exception.what());
        }
    }
}

}  // namespace Halvenir::Config
