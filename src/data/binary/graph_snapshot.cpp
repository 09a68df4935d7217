#include "data/binary/graph_snapshot.h"

#include <algorithm>
#include <memory_resource>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "core/json/json_attributes.h"
#include "data/binary/byte_stream.h"
#include "data/binary/image_format.h"

namespace Kestrow::Serialization {
namespace {

using engine::FieldInfo;
using engine::TypeInfo;
using engine::Value;

/// A name or a type that gets its place in a header when it is first written.
struct HeaderEntry {
    std::string text;
    std::optional<std::int32_t> index = std::nullopt;
};

struct StoredField {
    const FieldInfo* info;
    HeaderEntry name;
};

struct StoredType {
    HeaderEntry name;
    std::vector<StoredField> fields = {};
};

class GraphWriter {
public:
    GraphSnapshot Write(Value root) {
        HeaderEntry rootName{std::string(RootName)};
        WriteElement(rootName, root);
        snapshot.elements = std::move(writer.bytes);
        return std::move(snapshot);
    }

private:
    /// The declared type of the place that holds the value is the one that the reader expects.
    void WriteElement(HeaderEntry& name, Value declared) {
        const Value value = declared.Unwrap();
        if (!value) return WriteHeader(Element::Null, name, nullptr);

        const bool isRoot = depth == 0;
        const TypeInfo* writtenType = isRoot || value.type != &declared.type->Unwrapped() ? value.type : nullptr;
        const Element element = ElementFor(*value.type);
        if (element == Element::SimpleObject) {
            WriteHeader(element, name, writtenType);
            writer.WriteByte(true);
            return WriteSimpleValue(writer, value);
        }

        const bool canBeShared = isRoot || (declared.type->holder && declared.type->kind != engine::Kind::Optional);
        if (canBeShared && TryWriteReference(name, value)) return;

        const size_t elementStart = writer.bytes.size();
        WriteHeader(element, name, writtenType);
        ++lastReferenceId;
        if (canBeShared) snapshot.occurrences.push_back({elementStart, writer.bytes.size(), lastReferenceId});

        if (++depth > MaxDepth) throw std::invalid_argument("The objects are nested too deeply to be stored.");
        WriteBody(element, value);
        --depth;
    }

    /// For an object met for the first time, notes that its occurrence is the next one.
    bool TryWriteReference(HeaderEntry& name, Value object) {
        const auto [entry, isNew] = seen.try_emplace(object.address, object.type, snapshot.occurrences.size());
        const auto [type, index] = entry->second;
        // An object and its first field have the same address.
        if (isNew || type != object.type) return false;

        snapshot.occurrences[index].isShared = true;
        WriteHeader(Element::Reference, name, nullptr);
        writer.WriteNumber(snapshot.occurrences[index].referenceId);
        return true;
    }

    void WriteBody(Element element, Value value) {
        if (element == Element::ComplexObject) return WriteFields(value);

        for (const TypeInfo* argument : value.type->arguments) WriteType(&argument->Unwrapped());
        if (element == Element::MultiArray) return WriteCells(value);
        // An array's lower bound, or how many fields of its own a list or a map has.
        writer.WriteNumber(0);
        if (element == Element::Dictionary) return WritePairs(value);

        const size_t count = WriteCount(value.type->list->size(value.address));
        for (size_t index = 0; index < count; ++index) WriteItem(value, index);
    }

    void WriteFields(Value record) {
        std::vector<StoredField>& fields = Describe(*record.type).fields;
        WriteCount(fields.size());
        for (StoredField& field : fields) WriteElement(field.name, field.info->In(record));
    }

    void WritePairs(Value map) {
        const TypeInfo::MapAccess& access = *map.type->map;
        const size_t count = WriteCount(access.size(map.address));
        for (size_t index = 0; index < count; ++index) {
            WriteElement(noName, {map.type->arguments.front(), access.keyAt(map.address, index)});
            WriteElement(noName, {&map.type->Element(), access.valueAt(map.address, index)});
        }
    }

    void WriteCells(Value array) {
        const std::span<int> lengths = array.type->list->lengths(array.address);
        size_t count = 1;
        WriteCount(lengths.size());
        for (const int length : lengths) {
            count *= WriteCount(static_cast<size_t>(length));
            writer.WriteNumber(0);
        }
        WriteCount(count);
        for (size_t cell = 0; cell < count; ++cell) {
            WriteCount(lengths.size());
            size_t stride = count;
            for (const int length : lengths) {
                stride /= static_cast<size_t>(length);
                WriteCount(cell / stride % static_cast<size_t>(length));
            }
            WriteItem(array, cell);
        }
    }

    void WriteItem(Value list, size_t index) {
        WriteElement(noName, {&list.type->Element(), list.type->list->at(list.address, index)});
    }

    size_t WriteCount(size_t count) {
        writer.WriteNumber(static_cast<std::int32_t>(count));
        return count;
    }

    void WriteHeader(Element element, HeaderEntry& name, const TypeInfo* type) {
        writer.WriteByte(static_cast<std::uint8_t>(element));
        WriteIndex(name, snapshot.names);
        WriteType(type);
    }

    void WriteType(const TypeInfo* type) { WriteIndex(type ? Describe(*type).name : noType, snapshot.typeNames); }

    void WriteIndex(HeaderEntry& entry, std::vector<std::string>& header) {
        if (!entry.index) {
            entry.index = static_cast<std::int32_t>(std::ranges::find(header, entry.text) - header.begin());
            if (*entry.index == std::ssize(header)) header.push_back(entry.text);
        }
        writer.WriteNumber(*entry.index);
    }

    StoredType& Describe(const TypeInfo& type) {
        if (const auto known = types.find(&type); known != types.end()) return known->second;
        if (!type.IsRegistered()) throw std::logic_error("An object of an unregistered type cannot be stored.");

        StoredType stored{{type.QualifiedName()}};
        for (const FieldInfo* field : type.AllFields()) {
            if (field->attributes.Find<Halvenir::Serialization::NonSerialized>()) continue;
            stored.fields.push_back({field, {field->name}});
        }
        return types.emplace(&type, std::move(stored)).first->second;
    }

    GraphSnapshot snapshot;
    ByteWriter writer;
    HeaderEntry noName;
    HeaderEntry noType;
    std::unordered_map<const TypeInfo*, StoredType> types;
    std::pmr::monotonic_buffer_resource arena;
    /// From the address of each object met so far to its type and its place among the occurrences.
    std::pmr::unordered_map<const void*, std::pair<const TypeInfo*, size_t>> seen{&arena};
    std::int32_t lastReferenceId = 0;
    int depth = 0;
};

}  // namespace

GraphSnapshot GraphSnapshot::Take(Value root) {
    return GraphWriter().Write(root);
}

std::string GraphSnapshot::ToImage() const {
    ByteWriter image;
    for (const std::vector<std::string>* header : {&names, &typeNames}) {
        image.WriteNumber(static_cast<std::int32_t>(header->size()));
        for (const std::string& text : *header) image.WriteHeaderText(text);
    }

    // Only now is it known which objects are shared. Their elements change form and gain a reference id.
    const std::string_view source = elements;
    image.bytes.reserve(image.bytes.size() + source.size());
    size_t copied = 0;
    for (const Occurrence& occurrence : occurrences) {
        if (!occurrence.isShared) continue;
        const size_t elementInImage = image.bytes.size() + occurrence.elementStart - copied;
        image.WriteRaw(source.substr(copied, occurrence.bodyStart - copied));
        image.bytes[elementInImage] = static_cast<char>(WithId(static_cast<Element>(source[occurrence.elementStart])));
        image.WriteNumber(occurrence.referenceId);
        copied = occurrence.bodyStart;
    }
    image.WriteRaw(source.substr(copied));
    return std::move(image.bytes);
}

}  // namespace Kestrow::Serialization
