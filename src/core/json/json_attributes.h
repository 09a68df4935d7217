#pragma once

#include <memory>
#include <string>

namespace Halvenir {
class PropertyTree;
}

/// Every described field is stored. These attributes and interfaces make the exceptions; a class that implements one
/// of the interfaces names it with `type.Base`.
namespace Halvenir::Serialization {

/// On a field: it is left out of binary images, and out of JSON unless it has `SerializeToJson` too.
struct NonSerialized {};

/// Told when the object has been read, from JSON or from a binary image.
class IDeserializationCallback {
public:
    virtual ~IDeserializationCallback() = default;
    virtual void OnDeserialization() = 0;
};

namespace Json {

/// On a field: overrules `NonSerialized`.
struct SerializeToJson {};

/// On a field: it is never written or read.
struct DontSerializeToJson {};

/// On a field: the member name to write. Reading takes the field's own name as well.
struct SerializeToJsonAs {
    std::string alias;
};

/// On a field or an enumeration: the value is written in quotes, an enumerator by its name.
struct SerializeToJsonAsString {};

/// On a field, or on a class and so on all that derive from it: the object always carries its type's name.
struct EncodeInstanceTypeToJson {};

/// Gives a class a JSON form of its own in place of its fields.
class ICustomJsonSerialization {
public:
    virtual ~ICustomJsonSerialization() = default;
    virtual std::shared_ptr<PropertyTree> Serialize() const = 0;
    virtual void Deserialize(const std::shared_ptr<PropertyTree>& tree) = 0;
};

}  // namespace Json
}  // namespace Halvenir::Serialization
