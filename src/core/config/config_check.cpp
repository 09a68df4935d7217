#include "core/config/config_check.h"

#include <map>
#include <string>

#include <fmt/format.h>

#include "core/config/config_node.h"
#include "core/json/json.h"
#include "core/properties/property_tree.h"
#include "core/utility/reflection_utility.h"
#include "engine/content/content_node.h"

namespace Halvenir::Config {
namespace {

using engine::ContentNode;
using engine::Kind;
using engine::TypeInfo;

/// The registered class of each node key. A key that two classes claim is left out, as either could be meant.
std::map<std::string, const TypeInfo*, std::less<>> NodeClasses() {
    std::map<std::string, const TypeInfo*, std::less<>> classes;
    const TypeInfo& configNode = engine::TypeOf<ConfigNode>();
    const TypeInfo& jsonConfigNode = engine::TypeOf<JsonConfigNode>();
    for (const TypeInfo* type : engine::Types::All()) {
        if (type->isAbstract || !(type->IsA(configNode) || type->IsA(jsonConfigNode))) continue;
        std::string key;
        if (type->IsA(jsonConfigNode)) {
            key = JsonConfigNode::GetConfigKey(*type);
        } else if (const auto node = type->Create().As<ConfigNode>()) {
            key = node->Key();
        }
        if (key.empty()) continue;
        const auto [entry, isNew] = classes.try_emplace(key, type);
        if (!isNew && entry->second != type) entry->second = nullptr;
    }
    return classes;
}

const engine::FieldInfo* FieldForKey(const TypeInfo& type, std::string_view key) {
    const std::vector<const engine::FieldInfo*> fields = Serialization::Json::GetSerializableFields(type);
    for (const engine::FieldInfo* field : fields) {
        if (field->name == key) return field;
    }
    for (const engine::FieldInfo* field : fields) {
        const auto* renamed = field->attributes.Find<Serialization::Json::SerializeToJsonAs>();
        if (renamed && renamed->alias == key) return field;
    }
    return nullptr;
}

/// Walks the members as the framework's reader would read them into the type.
void CheckMembers(const ContentNode& node, const TypeInfo& declared) {
    const TypeInfo& type = declared.Unwrapped();
    if (type.kind == Kind::Any || &type == &engine::TypeOf<PropertyTree>()) return;
    if (!node.IsRecord() && !node.IsList()) return;

    const bool isSequence = type.kind == Kind::List || type.kind == Kind::Array || type.kind == Kind::Map;
    if (isSequence) {
        for (const ContentNode& item : node.IsRecord() ? node.Members() : node.Items())
            CheckMembers(item, type.Element());
        return;
    }
    if (type.kind != Kind::Record || !node.IsRecord()) return;

    const TypeInfo* actual = &type;
    if (const ContentNode* named = node.Find(Serialization::Json::EncodedTypeKey); named && named->IsText()) {
        if (const TypeInfo* found = Utility::ReflectionUtility::GetTypeIncludingFormerNames(named->Text())) {
            actual = found;
        }
    }
    if (actual->IsA(engine::TypeOf<Serialization::Json::ICustomJsonSerialization>())) return;
    for (const ContentNode& member : node.Members()) {
        if (member.Key() == Serialization::Json::EncodedTypeKey) continue;
        const auto* tree = actual->FindInherited<ReadAsTree>();
        if (tree && tree->key == member.Key()) continue;
        const engine::FieldInfo* field = FieldForKey(*actual, member.Key());
        if (!field) member.FailAtKey(fmt::format("{} has no field \"{}\"", actual->ShortName(), member.Key()));
        CheckMembers(member, *field->type);
    }
}

}  // namespace

void CheckPackagedConfig(std::string_view text, std::string_view file) {
    const ContentNode root = ContentNode::Parse(text, std::string(file));
    if (!root.IsRecord()) return;
    const auto classes = NodeClasses();
    for (const ContentNode& node : root.Members()) {
        const auto found = classes.find(node.Key());
        if (found != classes.end() && found->second) CheckMembers(node, *found->second);
    }
}

}  // namespace Halvenir::Config
