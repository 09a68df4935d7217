/*
 * Writes an object graph as compact JSON by walking the reflection data of its types.
 * Serializer::Write picks the form of a value, and the writers for records, maps and lists call it
 * again for what they hold, appending to one shared output string. Property trees and objects with
 * their own serialization leave this walk for GetJsonFromPropertyTree, where nesting is counted
 * afresh. The depth counter, raised by Open and lowered by Close, stops cycles and also tells the
 * root from nested values.
 */
#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "core/json/json.h"
#include "core/json/json_scalars.h"
#include "core/log.h"
#include "core/properties/property_tree.h"

namespace Halvenir::Serialization::Json {
namespace {

using engine::FieldInfo;
using engine::Kind;
using engine::TypeInfo;
using engine::Value;

// Accepts a null field, which is what the root, list elements and map values are written with.
template <class Attribute>
bool Has(const FieldInfo* field) {
    return field && field->attributes.Find<Attribute>();
}

class Serializer {
public:
    explicit Serializer(std::span<const std::type_info* const> ignoredAttributes)
        : ignoredAttributes(ignoredAttributes) {}

    /// `field` is the one that the value was taken from, if any.
    void Write(Value declared, const FieldInfo* field = nullptr) {
        const Value value = declared ? declared.Unwrap() : declared;
        if (!value) {
            output += PropertyTree::NullText;
        } else if (IsScalar(*value.type)) {
            WriteScalar(value, Has<SerializeToJsonAsString>(field));
        } else if (value.type->map) {
            WriteMap(value);
        } else if (value.type->list) {
            WriteList(value);
        } else if (value.type->kind != Kind::Record) {
            Log::ErrorFormat("Unable to parse object {0} of type {1} with key {2}", ObjectValueToString(value),
                             value.type->FullName(), field ? field->name : "");
            // Null keeps the surrounding JSON well formed, since the member's key and colon are
            // already in the output.
            output += PropertyTree::NullText;
        } else if (const auto* tree = value.As<PropertyTree>()) {
            // This test and the next must come before the plain record branch, which would
            // otherwise write such objects field by field.
            output += GetJsonFromPropertyTree(*tree);
        } else if (const auto* custom = value.As<ICustomJsonSerialization>()) {
            output += GetJsonFromPropertyTree(*custom->Serialize());
        } else {
            // An abstract declared type does not say what the member really holds, so the actual
            // type is named. At the root depth is still 0, and the declared type has no say.
            const bool isDeclaredAbstract = depth > 0 && declared.type->Unwrapped().isAbstract;
            WriteRecord(value, isDeclaredAbstract || Has<EncodeInstanceTypeToJson>(field));
        }
    }

    std::string output;

private:
    void WriteScalar(Value value, bool asString) {
        const TypeInfo& type = *value.type;
        const bool isText = type.kind == Kind::String || type.kind == Kind::DateTime || type.kind == Kind::TimeSpan;
        if (isText || asString || type.attributes.Find<SerializeToJsonAsString>()) {
            AppendQuoted(output, ObjectValueToString(value));
        } else if (type.kind == Kind::Enum) {
            // Unmarked enumerators are written as bare numbers; with the mark on the field or the
            // type, the branch above writes the quoted text instead.
            output += std::to_string(type.enumeration->get(value.address));
        } else {
            output += ObjectValueToString(value);
        }
    }

    void WriteRecord(Value record, bool needsTypeName) {
        if (!record.type->IsRegistered())
            throw std::logic_error("An object of an unregistered type cannot be written.");
        Open('{');
        // The name is called for by the caller, or by a mark on the record's type or one it
        // inherits from.
        if (needsTypeName || record.type->FindInherited<EncodeInstanceTypeToJson>()) {
            BeginMember(EncodedTypeKey);
            AppendQuoted(output, record.type->QualifiedName());
        }
        for (const FieldInfo* field : GetSerializableFields(*record.type)) {
            const auto isOnField = [field](const std::type_info* mark) { return field->attributes.Has(*mark); };
            if (std::ranges::any_of(ignoredAttributes, isOnField)) continue;
            const auto* renamed = field->attributes.Find<SerializeToJsonAs>();
            BeginMember(renamed ? renamed->alias : field->name);
            Write(field->In(record), field);
        }
        Close('}');
    }

    void WriteMap(Value map) {
        const TypeInfo& keyType = *map.type->arguments.front();
        // The declared key type decides, so even an empty map with an unsuitable one becomes null.
        if (!IsValidKeyType(keyType)) {
            Log::ErrorFormat("Type {0} can't be used as a key in serialized dictionary!", keyType.FullName());
            output += PropertyTree::NullText;
            return;
        }
        const TypeInfo::MapAccess& access = *map.type->map;
        Open('{');
        for (size_t index = 0; index < access.size(map.address); ++index) {
            // Keys are quoted whatever their type: the number 5 becomes "5", and an enumerator
            // appears by name even where its value would be a number.
            BeginMember(ObjectValueToString({&keyType, access.keyAt(map.address, index)}));
            Write({&map.type->Element(), access.valueAt(map.address, index)});
        }
        Close('}');
    }

    void WriteList(Value list) {
        const TypeInfo::ListAccess& access = *list.type->list;
        const int size = static_cast<int>(access.size(list.address));
        size_t next = 0;
        // Without separate lengths, or with no elements, the list counts as one dimension, so an
        // empty grid gives a single []. The span may point at the local size, which outlives the
        // call.
        WriteRows(list, access.lengths && size > 0 ? access.lengths(list.address) : std::span<const int>(&size, 1),
                  next);
    }

    /// Writes one level of brackets for each dimension.
    void WriteRows(Value list, std::span<const int> lengths, size_t& next) {
        // With lengths 2 and 3, the outer call makes two rows and the inner calls take three
        // elements each: [[e0,e1,e2],[e3,e4,e5]]. The index is shared by reference, so it runs on
        // from row to row.
        Open('[');
        for (int index = 0; index < lengths.front(); ++index) {
            if (index > 0) output += ',';
            if (lengths.size() > 1) {
                WriteRows(list, lengths.subspan(1), next);
            } else {
                Write({&list.type->Element(), list.type->list->at(list.address, next++)});
            }
        }
        Close(']');
    }

    void Open(char bracket) {
        // The 257th bracket open at once throws, which ends the recursion for an object that
        // reaches itself.
        if (++depth > MaxDepth) throw std::invalid_argument("The object contains itself, or is nested too deeply.");
        output += bracket;
    }

    void Close(char bracket) {
        --depth;
        output += bracket;
    }

    void BeginMember(std::string_view key) {
        // An opening brace at the end means that no member has been written yet. A finished value
        // cannot be mistaken for it: a string ends in a quote, a nested object in a closing brace.
        if (output.back() != '{') output += ',';
        AppendQuoted(output, key);
        output += ':';
    }

    // A view of the caller's list, which must stay alive while the serializer writes.
    std::span<const std::type_info* const> ignoredAttributes;
    int depth = 0;
};

}  // namespace

std::string Serialize(Value value, std::span<const std::type_info* const> ignoredAttributes) {
    Serializer serializer(ignoredAttributes);
    serializer.Write(value);
    // A member is not moved implicitly on return, so without the move the whole text would be
    // copied.
    return std::move(serializer.output);
}

std::vector<const FieldInfo*> GetSerializableFields(const TypeInfo& type) {
    std::vector<const FieldInfo*> fields = type.AllFields();
    std::erase_if(fields, [](const FieldInfo* field) {
        // DontSerializeToJson outranks the other marks, while SerializeToJson merely cancels
        // NonSerialized.
        return Has<DontSerializeToJson>(field) || (Has<NonSerialized>(field) && !Has<SerializeToJson>(field));
    });
    return fields;
}

}  // namespace Halvenir::Serialization::Json
