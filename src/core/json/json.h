#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>

#include "core/json/json_attributes.h"
#include "core/json/json_text.h"
#include "engine/reflection/type_of.h"

/// Maps described objects to the framework's JSON and back.
///
/// Reading is tolerant: unknown members are ignored, missing ones keep what the constructor gave them, and a value that
/// does not convert is logged and becomes zero. A `std::string` reads null as empty; to write null, hold it in a
/// `std::optional`. Malformed text and objects that cannot be made, or do not fit their field, throw.
namespace Halvenir::Serialization::Json {

/// The member that names an object's class.
inline const std::string EncodedTypeKey = "core_InstanceType";

/// Compact JSON, without the fields that carry one of the ignored attributes. Throws when an object contains itself.
std::string Serialize(engine::Value value, std::span<const std::type_info* const> ignoredAttributes = {});

template <class T>
std::string SerializeToString(const T& value, bool prettyPrint = false) {
    std::string text;
    if constexpr (std::same_as<T, engine::Value>) {
        text = Serialize(value);
    } else {
        text = Serialize(engine::ValueOf(value));
    }
    return prettyPrint ? PrettyPrintJson(text) : text;
}

template <class T>
std::shared_ptr<PropertyTree> SerializeToPropertyTree(const T& value) {
    return GetPropertyTreeFromJson(SerializeToString(value));
}

/// Where a tree was read from, which messages about its values name: a file, and the path of the tree in it.
struct TreeOrigin {
    std::string_view file;
    std::string_view path;
};

/// A new object of the type, or of the derived one that the tree names. A missing tree goes to the exception policy.
engine::Boxed DeserializeFromPropertyTree(const engine::TypeInfo& type, const std::shared_ptr<PropertyTree>& tree,
                                          TreeOrigin origin = {});
engine::Boxed DeserializeFromString(const engine::TypeInfo& type, std::string_view text);

template <class T>
std::shared_ptr<T> DeserializeFromPropertyTree(const std::shared_ptr<PropertyTree>& tree) {
    return DeserializeFromPropertyTree(engine::TypeOf<T>(), tree).template As<T>();
}

template <class T>
std::shared_ptr<T> DeserializeFromString(std::string_view text) {
    return DeserializeFromString(engine::TypeOf<T>(), text).template As<T>();
}

/// Replaces a value that exists, such as a field, by what the tree holds.
void DeserializeInto(engine::Value target, const std::shared_ptr<PropertyTree>& tree);

/// The described fields of a record that JSON writes and reads: its own, then those of its bases.
std::vector<const engine::FieldInfo*> GetSerializableFields(const engine::TypeInfo& type);

}  // namespace Halvenir::Serialization::Json
