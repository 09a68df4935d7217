#pragma once

#include <string>
#include <utility>

#include "core/properties/smart_property.h"

namespace Halvenir::Serialization::Json {

enum class JsonObjectType { String, Object, Number, Boolean, Array, Null };

/// A value read from JSON: its text, unescaped and without quotes, and the kind of literal that it was.
class JsonProperty : public SmartProperty<std::string> {
public:
    static void Describe(engine::Type<JsonProperty>& type);

    explicit JsonProperty(std::string text = {}, JsonObjectType objectType = JsonObjectType::String)
        : SmartProperty(std::move(text)), objectType(objectType) {}

    /// The kind of any property of a tree: one that did not come from JSON is a string.
    static JsonObjectType KindOf(const SmartProperty<std::string>& property);

    JsonObjectType ObjectType() const { return objectType; }

private:
    JsonObjectType objectType;
};

}  // namespace Halvenir::Serialization::Json
