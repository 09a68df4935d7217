#include "core/config/config_check.h"

#include <algorithm>
#include <map>
#include <string>

#include <fmt/format.h>

#include "core/config/config_node.h"
#include "core/json/json.h"
#include "core/json/json_scalars.h"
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

/// The value as its writer wrote it, for messages and for the framework's conversion of texts.
std::string Written(const ContentNode& node) {
    if (node.IsText()) return node.Text();
    if (node.IsBool()) return node.Bool() ? "true" : "false";
    return fmt::format("{}", node.Number());
}

Serialization::Json::JsonObjectType KindOf(const ContentNode& node) {
    using Serialization::Json::JsonObjectType;
    if (node.IsText()) return JsonObjectType::String;
    return node.IsBool() ? JsonObjectType::Boolean : JsonObjectType::Number;
}

/// Fails, naming what was found, unless the node has the shape in which such values are written.
void ExpectShapeOf(const ContentNode& node, const TypeInfo& type) {
    switch (type.kind) {
        case Kind::Bool: node.Bool(); return;
        case Kind::String:
        case Kind::DateTime:
        case Kind::TimeSpan:
        case Kind::Enum: node.Text(); return;
        default: node.Number(); return;
    }
}

/// A single value is refused where the framework's reader would log it and store zero. A text field takes only a
/// text, as a number or a flag there is a value written in the wrong place; other fields also take a text that
/// converts, as the reader does.
void CheckScalar(const ContentNode& node, const TypeInfo& type) {
    if (type.kind == Kind::String || node.IsList() || node.IsRecord()) return ExpectShapeOf(node, type);
    const engine::Boxed scratch = type.Create();
    if (Serialization::Json::TryParseValueType(scratch.View(), Written(node), KindOf(node))) return;
    ExpectShapeOf(node, type);
    const std::string subject = node.WrittenKey().empty() ? "an item" : fmt::format("\"{}\"", node.WrittenKey());
    node.Fail(
        fmt::format("{} cannot be {}", subject, node.IsText() ? fmt::format("\"{}\"", node.Text()) : Written(node)));
}

void CheckValue(const ContentNode& node, const TypeInfo& declared);

/// A required field that is missing, null or an empty text is refused, as the content reader refuses it.
void CheckRequired(const ContentNode& record, const TypeInfo& type) {
    for (const engine::FieldInfo* field : Serialization::Json::GetSerializableFields(type)) {
        if (!field->attributes.Find<engine::Required>()) continue;
        const auto written = std::ranges::find(
            record.Members(), field, [&](const ContentNode& member) { return FieldForKey(type, member.Key()); });
        const ContentNode* member = written == record.Members().end() ? nullptr : &*written;
        const ContentNode& place = member ? *member : record;
        if (!member || member->IsNull() || (member->IsText() && member->Text().empty())) {
            place.Fail(fmt::format("\"{}\" is missing", field->name));
        }
    }
}

/// Walks the members as the framework's reader would read them into the type.
void CheckRecord(const ContentNode& node, const TypeInfo& type) {
    // Such a class reads the tree by itself, whatever its members.
    if (type.IsA(engine::TypeOf<Serialization::Json::ICustomJsonSerialization>()) && node.IsList()) return;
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
        CheckValue(member, *field->type);
    }
    CheckRequired(node, *actual);
}

/// A null keeps the field's default, as the framework reads it.
void CheckValue(const ContentNode& node, const TypeInfo& declared) {
    const TypeInfo& type = declared.Unwrapped();
    if (node.IsNull() || type.kind == Kind::Any || &type == &engine::TypeOf<PropertyTree>()) return;
    if (Serialization::Json::IsScalar(type)) return CheckScalar(node, type);
    switch (type.kind) {
        case Kind::List:
        case Kind::Array:
            for (const ContentNode& item : node.Items()) CheckValue(item, type.Element());
            return;
        case Kind::Map:
            for (const ContentNode& item : node.IsList() ? node.Items() : node.Members())
                CheckValue(item, type.Element());
            return;
        case Kind::Record: return CheckRecord(node, type);
        default: return;
    }
}

}  // namespace

void CheckPackagedConfig(std::string_view text, std::string_view file) {
    const ContentNode root = ContentNode::Parse(text, std::string(file));
    if (!root.IsRecord()) return;
    const auto classes = NodeClasses();
    for (const ContentNode& node : root.Members()) {
        const auto found = classes.find(node.Key());
        // A node written as a text or a list is logged by the framework, which then gives its defaults.
        if (found == classes.end() || !found->second || !node.IsRecord()) continue;
        CheckValue(node, *found->second);
        if (const auto* packaged = found->second->FindInherited<PackagedCheck>()) packaged->check(node);
    }
}

}  // namespace Halvenir::Config
