#include "data/binary/image_format.h"

#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "data/binary/byte_stream.h"
#include "engine/reflection/type_of.h"

namespace Kestrow::Serialization {
namespace {

using engine::Kind;
using ByteArray = engine::Array<std::uint8_t>;

template <class T>
T& At(engine::Value value) {
    return *static_cast<T*>(value.address);
}

/// Of a value that is stored as it lies in memory.
size_t FixedSize(const engine::TypeInfo& type) {
    switch (type.kind) {
        case Kind::Int8:
        case Kind::UInt8: return 1;
        case Kind::Char:
        case Kind::Int16:
        case Kind::UInt16: return 2;
        case Kind::Int32:
        case Kind::UInt32:
        case Kind::Float: return 4;
        case Kind::Int64:
        case Kind::UInt64:
        case Kind::Double:
        case Kind::DateTime:
        case Kind::TimeSpan: return 8;
        default: throw std::logic_error(fmt::format("Unknown simple type: {0}", type.FullName()));
    }
}

}  // namespace

Element ElementFor(const engine::TypeInfo& type) {
    switch (type.kind) {
        case Kind::Record: return Element::ComplexObject;
        case Kind::List: return Element::Collection;
        case Kind::Map: return Element::Dictionary;
        case Kind::Array:
            if (type.rank > 1) return Element::MultiArray;
            return type.Element().kind == Kind::UInt8 ? Element::SimpleObject : Element::SingleArray;
        default: return Element::SimpleObject;
    }
}

Element WithId(Element element) {
    switch (element) {
        case Element::Collection: return Element::CollectionWithId;
        case Element::ComplexObject: return Element::ComplexObjectWithId;
        case Element::Dictionary: return Element::DictionaryWithId;
        case Element::MultiArray: return Element::MultiArrayWithId;
        case Element::SingleArray: return Element::SingleArrayWithId;
        default: return element;
    }
}

void WriteSimpleValue(ByteWriter& writer, engine::Value value) {
    switch (value.type->kind) {
        case Kind::Bool: return writer.WriteByte(At<bool>(value));
        case Kind::String: return writer.WriteText(At<std::string>(value));
        case Kind::Enum: {
            const std::int64_t number = value.type->enumeration->get(value.address);
            if (!std::in_range<std::int32_t>(number))
                throw std::overflow_error("An enumerator needs more than 32 bits.");
            return writer.WriteFixed(static_cast<std::int32_t>(number));
        }
        case Kind::Array: {
            const ByteArray& bytes = At<ByteArray>(value);
            writer.WriteNumber(static_cast<std::int32_t>(bytes.size()));
            return writer.WriteRaw({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        }
        default: return writer.WriteRaw({static_cast<const char*>(value.address), FixedSize(*value.type)});
    }
}

void ReadSimpleValue(ByteReader& reader, engine::Value target) {
    switch (target.type->kind) {
        case Kind::Bool: At<bool>(target) = reader.ReadByte() != 0; break;
        case Kind::String: At<std::string>(target) = reader.ReadText(); break;
        case Kind::Enum: target.type->enumeration->set(target.address, reader.ReadFixed<std::int32_t>()); break;
        case Kind::Array: {
            const std::string_view bytes = reader.ReadRaw(reader.ReadCount());
            At<ByteArray>(target).assign(bytes.begin(), bytes.end());
            break;
        }
        default: {
            const std::string_view bytes = reader.ReadRaw(FixedSize(*target.type));
            std::memcpy(target.address, bytes.data(), bytes.size());
        }
    }
}

}  // namespace Kestrow::Serialization
