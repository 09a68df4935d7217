#pragma once

#include <cstdint>
#include <string_view>

#include "engine/reflection/type_info.h"

/// An image is a list of names, a list of type names, and the root element. An element is its id, the index of its
/// name, the index of its type unless the reader can expect that, a reference id if it is shared, and its body.
/// Saves depend on every byte of this.
namespace Kestrow::Serialization {

enum class Element : std::uint8_t {
    Collection = 1,
    ComplexObject,
    Dictionary,
    MultiArray,
    Null,
    SimpleObject,
    SingleArray,
    ComplexObjectWithId,
    Reference,
    CollectionWithId,
    DictionaryWithId,
    SingleArrayWithId,
    MultiArrayWithId,
};

inline constexpr std::string_view RootName = "Root";

/// How many objects may lie inside one another. The writer keeps to it too, so that what is saved can be loaded.
inline constexpr int MaxDepth = 256;

/// The element that stores a value of this exact type when it is not shared.
Element ElementFor(const engine::TypeInfo& type);

/// The form that an element takes when the graph reaches its object more than once. A simple one has no such form.
Element WithId(Element element);

class ByteReader;
class ByteWriter;

void WriteSimpleValue(ByteWriter& writer, engine::Value value);
void ReadSimpleValue(ByteReader& reader, engine::Value target);

}  // namespace Kestrow::Serialization
