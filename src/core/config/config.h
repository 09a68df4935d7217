#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/config/config_node.h"
#include "core/properties/property_tree.h"

namespace Halvenir::Config {

/// The configuration tree. It hands out its subtrees as typed nodes, one object for all who ask while any of them holds
/// it, and changes those objects in place when a patch arrives.
class Config : public PropertyTree {
public:
    Config() = default;
    /// Shares the members of a parsed tree.
    explicit Config(const PropertyTree& tree) { Adopt(tree); }

    /// The node under a key or a path. One that is missing or cannot be read is logged and has its class's defaults.
    template <class T>
    std::shared_ptr<T> GetDeserializedPropertyTree(std::string_view key) {
        if constexpr (std::derived_from<T, IExternalUpdateNotifier>) RequireDescribedBase(engine::TypeOf<T>());
        return GetDeserializedPropertyTree(engine::TypeOf<T>(), key).template As<T>();
    }
    engine::Boxed GetDeserializedPropertyTree(const engine::TypeInfo& type, std::string_view key);

    /// The node for a subtree. Throws when it cannot be read. The key, when given, is named in messages.
    template <class T>
    std::shared_ptr<T> DeserializePropertyTree(const std::shared_ptr<PropertyTree>& tree) {
        return DeserializePropertyTree(tree, engine::TypeOf<T>()).template As<T>();
    }
    engine::Boxed DeserializePropertyTree(const std::shared_ptr<PropertyTree>& tree, const engine::TypeInfo& type,
                                          std::string_view key = {});

    /// The file that it was read from, which messages about the values of its nodes name.
    void SetSource(std::string file) { source = std::move(file); }

    /// Only a `JsonConfigNode` can do without a key; any other class is logged and gives null.
    template <class T>
    std::shared_ptr<T> GetConfigNode() {
        return GetConfigNode(engine::TypeOf<T>()).template As<T>();
    }
    template <class T>
    std::shared_ptr<T> GetConfigNode(std::string_view key) {
        return GetDeserializedPropertyTree<T>(key);
    }

    /// Merges the patch into the tree, then into the living nodes of its top level.
    void Update(const PropertyTree& patch) override;

    /// Later askers get new objects for the nodes that have a subtree.
    void ClearWeakReferences() { deserializedObjectsReferences.clear(); }

private:
    struct WeakReference {
        const engine::TypeInfo* type = nullptr;
        std::weak_ptr<void> object;

        engine::Boxed Lock() const { return {type, object.lock()}; }
    };

    /// A node whose description forgot its base would miss its patches without a word.
    static void RequireDescribedBase(const engine::TypeInfo& type);

    engine::Boxed GetConfigNode(const engine::TypeInfo& type);
    engine::Boxed DefaultNode(const engine::TypeInfo& type, const std::string& key);
    engine::Boxed LivingNode(const std::shared_ptr<PropertyTree>& tree) const;
    void MergeExtensions(const engine::Boxed& node) const;

    std::map<std::weak_ptr<PropertyTree>, WeakReference, std::owner_less<>> deserializedObjectsReferences;
    std::map<std::string, WeakReference> defaultObjectsReferences;
    std::string source;
};

}  // namespace Halvenir::Config
