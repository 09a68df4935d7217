/*
 * Describes the base classes of configuration nodes to the type system and holds the behaviour
 * they share. A node with free-form data keeps it twice, as a JSON text that is saved and as a
 * tree that is parsed from it on demand. Callers edit the tree, then call `MarkDirty`, and later
 * `UpdateIfDirty`, since an edit reaches the text in no other way.
 */
#include "core/config/config_node.h"

#include <algorithm>

#include "core/json/json_text.h"
#include "core/properties/property_tree.h"

namespace Halvenir {

void IExternalUpdateController::Describe(engine::Type<IExternalUpdateController>& type) {
    type.Interface().FormerName("Halvenir.Data.IExternalUpdateController");
}

void IExternalUpdateNotifier::Describe(engine::Type<IExternalUpdateNotifier>& type) {
    type.Interface().FormerName("Halvenir.Data.IExternalUpdateNotifier");
}

// The object's own hook runs before the event, so listeners find whatever it has recalculated from
// the new fields.
void IExternalUpdateNotifier::NotifyExternalUpdate() {
    OnContentExternallyUpdated();
    UpdatedExternally.Raise();
}

namespace Config {
namespace {

enum class WhenMissing { GiveNull, Create };

// Walks one key per call. For a path of two keys it finds the first, then calls itself with the
// rest; the last key has no separator after it, and its subtree is the answer. With `Create`, each
// missing level is added as an empty tree on the way, while otherwise the first missing level ends
// the walk with null.
std::shared_ptr<PropertyTree> Follow(std::shared_ptr<PropertyTree> tree, std::string_view path,
                                     WhenMissing whenMissing) {
    const size_t separator = path.find(PropertyTree::ConfigTreeSeparatorChar);
    const std::string key(path.substr(0, separator));
    if (whenMissing == WhenMissing::Create && !tree->ContainsPropertyTreeKey(key)) {
        tree->AddPropertyTree(key, std::make_shared<PropertyTree>());
    }
    tree = tree->GetPropertyTree(key);
    return tree && separator != path.npos ? Follow(tree, path.substr(separator + 1), whenMissing) : tree;
}

}  // namespace

void GoogleSheetsCache::Describe(engine::Type<GoogleSheetsCache>& type) {
    type.Field("url", &GoogleSheetsCache::url);
    type.Field("sheetsNames", &GoogleSheetsCache::sheetsNames);
    type.Field("sheetsGuids", &GoogleSheetsCache::sheetsGuids);
    type.Field("preferredSheet", &GoogleSheetsCache::preferredSheet);
}

std::string GoogleSheetsCache::PreferredSheetGuid() const {
    // The arrays run in parallel, and the shorter one sets the bound: with three names and two
    // guids, the third name is never matched.
    for (size_t index = 0; index < std::min(sheetsNames.size(), sheetsGuids.size()); ++index) {
        if (sheetsNames[index] == preferredSheet) return sheetsGuids[index];
    }
    return {};
}

void ConfigNode::Describe(engine::Type<ConfigNode>& type) {
    type.Base<IExternalUpdateController>().Base<IExternalUpdateNotifier>().Base<IDeserializationCallback>();
    type.Field("useThisConfig", &ConfigNode::useThisConfig);
    type.Field("isUpToDateWithConfig", &ConfigNode::isUpToDateWithConfig);
    type.Field("googleSheetsCache", &ConfigNode::googleSheetsCache);
}

void SerializedConfigNode::Describe(engine::Type<SerializedConfigNode>& type) {
    type.Base<ConfigNode>();
    type.Field("serializedGenericData", &SerializedConfigNode::serializedGenericData);
}

const std::shared_ptr<PropertyTree>& SerializedConfigNode::GenericData() {
    // The text is not parsed again while a tree exists, so edits to the tree are kept between
    // calls.
    if (!genericData) genericData = Serialization::Json::GetPropertyTreeFromJson(serializedGenericData);
    return genericData;
}

std::shared_ptr<PropertyTree> SerializedConfigNode::GetGenericData(std::string_view path) {
    return Follow(GenericData(), path, WhenMissing::GiveNull);
}

// Adding levels does not mark the node as changed; the caller does that with `MarkDirty`.
std::shared_ptr<PropertyTree> SerializedConfigNode::GetOrCreateGenericData(std::string_view path) {
    return Follow(GenericData(), path, WhenMissing::Create);
}

void SerializedConfigNode::MarkDirty() {
    isDirty = true;
    isUpToDateWithConfig = false;
}

void SerializedConfigNode::UpdateIfDirty() {
    // Without a parsed tree nothing can have been edited, so the text stays as it was and only the
    // flag is cleared.
    if (isDirty && genericData) serializedGenericData = Serialization::Json::GetJsonFromPropertyTree(*genericData);
    isDirty = false;
}

void JsonConfigNode::Describe(engine::Type<JsonConfigNode>& type) {
    type.Base<IExternalUpdateController>().Base<IExternalUpdateNotifier>().Abstract();
}

}  // namespace Config
}  // namespace Halvenir
