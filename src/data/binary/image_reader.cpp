/*
 * Rebuilds an object graph from a binary image, reading it once from front to back. The
 * constructor loads the name and type tables that later indexes point into. ReadRoot then hands
 * the first element to ReadElement, which settles its type, checks the stored form against that
 * type and passes the body to a method for that form. Those methods call ReadElement again for
 * what lies inside, so the recursion follows the nesting of the data. They share one stream
 * position, a map of shared objects and a depth count, and a failed check ends the load with an
 * exception.
 */
#include "data/binary/image_reader.h"

#include <exception>
#include <map>

#include <fmt/format.h>

#include "core/json/json_attributes.h"
#include "core/utility/reflection_utility.h"
#include "data/binary/binary_errors.h"
#include "data/binary/byte_stream.h"
#include "data/binary/image_format.h"

namespace Kestrow::Serialization {
namespace {

using engine::Boxed;
using engine::Kind;
using engine::TypeInfo;
using engine::Value;
using Halvenir::Serialization::IDeserializationCallback;
using Halvenir::Utility::ReflectionUtility;

/// An id and two indexes.
constexpr size_t LeastElementSize = 3;

template <class... Args>
[[noreturn]] void Fail(fmt::format_string<Args...> format, Args&&... arguments) {
    throw DeserializingException(fmt::format(format, std::forward<Args>(arguments)...));
}

// ReadReference refuses targets of other kinds, since they hold their value themselves and could
// take only a copy.
bool CanShare(const TypeInfo& type) {
    return type.kind == Kind::Pointer || type.kind == Kind::Any;
}

struct TypeEntry {
    std::string_view name;
    /// Null when the name is absent or no longer stands for a type.
    const TypeInfo* type;
};

// The type is a reference into the reader's type table, which stays valid because that table does
// not change after the constructor.
struct ElementHeader {
    Element element;
    std::string_view name;
    const TypeEntry& storedType;
};

class ImageReader {
public:
    // The image stores the names first, then the types. A type name that does not resolve is kept
    // with a null type instead of failing here, because the place where it is used may supply an
    // expected type.
    explicit ImageReader(std::string_view image) : reader(image) {
        for (size_t count = reader.ReadCount(); count > 0; --count) names.push_back(reader.ReadHeaderText());
        for (size_t count = reader.ReadCount(); count > 0; --count) {
            const std::string_view name = reader.ReadHeaderText();
            types.push_back({name, ReflectionUtility::GetTypeIncludingFormerNames(name)});
        }
    }

    // The target is an empty box, which stays empty when the root is stored as null. If the stored
    // name is not that of the preferred type, nothing is expected and the stored type has to
    // resolve.
    Boxed ReadRoot(const TypeInfo& preferred) {
        Boxed root;
        const ElementHeader header = ReadHeader();
        const bool isPreferred = Names(header.storedType, preferred);
        ReadElement(header, {&engine::TypeOf<Boxed>(), &root}, isPreferred ? &preferred : nullptr);
        return root;
    }

private:
    /// Reads the rest of an element into the target, or into nothing when that is null. A null element leaves the
    /// target as it is, and gives false.
    bool ReadElement(const ElementHeader& header, Value target, const TypeInfo* expected) {
        // The type is settled before the null check, so even a null element fails when neither the
        // image nor the caller supplies a type.
        const TypeInfo* type = Choose(header.storedType, expected);
        if (!type) {
            Fail(
                "Unable to resolve type of member '{0}'. It is possible that it was removed. Removing members will "
                "break backwards compatibility with old data.",
                header.name);
        }
        if (header.element == Element::Null) return false;
        if (header.element == Element::Reference) return ReadReference(header, target);

        const Element plain = ElementFor(*type);
        if (header.element != plain && header.element != WithId(plain)) {
            Fail("Member '{0}' of type {1} cannot be element {2}.", header.name, type->FullName(),
                 static_cast<int>(header.element));
        }
        // Besides the Null element, a simple value has its own null mark: a byte in front of it
        // that is 0.
        if (plain == Element::SimpleObject && reader.ReadByte() == 0) return false;
        // The plain form carries no id and counts as 0. A stored id of 0 or less also means that
        // the object is not shared.
        const std::int32_t referenceId = header.element != plain ? reader.ReadNumber() : 0;

        // An unshared value of exactly the target's type is filled in place. The reset gives
        // defaults to fields that the image lacks; without it, the key that ReadPairs reuses would
        // keep parts of the previous one.
        if (target.type == type && referenceId <= 0) {
            if (plain != Element::SimpleObject) ReflectionUtility::ResetToDefault(target);
            ReadBody(plain, target);
            return true;
        }

        RequireFit(header, target, *type);
        const Boxed object = Create(*type);
        if (referenceId > 0 && !shared.emplace(referenceId, object).second) {
            Fail("Reference {0} is defined twice.", referenceId);
        }
        ReadBody(plain, object.View());
        // Without a target the object is still built, because its bytes have to be consumed and a
        // later reference may name it.
        if (target) target.Assign(object);
        return true;
    }

    bool ReadReference(const ElementHeader& header, Value target) {
        const std::int32_t referenceId = reader.ReadNumber();
        const auto found = shared.find(referenceId);
        if (found == shared.end()) Fail("Reference {0} is not defined.", referenceId);
        if (!target) return true;
        // Copies in its place could make a small image fill any amount of memory.
        if (!CanShare(*target.type)) Fail("Member '{0}' cannot share an object.", header.name);
        RequireFit(header, target, *found->second.type);
        target.Assign(found->second);
        return true;
    }

    void ReadBody(Element element, Value object) {
        // Up to 257 bodies can be open at once, enough for 256 nested objects and a simple value
        // in the innermost; one more fails.
        if (++depth > MaxDepth + 1) Fail("The objects are nested too deeply.");
        switch (element) {
            case Element::SimpleObject: ReadSimple(object); break;
            case Element::ComplexObject: ReadRecord(object); break;
            case Element::Dictionary: ReadPairs(object); break;
            case Element::MultiArray: ReadCells(object); break;
            default: ReadItems(object); break;
        }
        --depth;
    }

    void ReadSimple(Value target) {
        try {
            ReadSimpleValue(reader, target);
        } catch (const std::exception& cause) {
            Fail("Invalid type: {0}. See details in the inner exception. {1}", target.type->FullName(), cause.what());
        }
    }

    // The callback runs once the fields are read, so nested records get theirs before the record
    // around them. Lists and maps go straight to ReadFields and get none.
    void ReadRecord(Value record) {
        ReadFields(record);
        if (auto* callback = record.As<IDeserializationCallback>()) callback->OnDeserialization();
    }

    void ReadFields(Value object) {
        for (size_t count = reader.ReadCount(LeastElementSize); count > 0; --count) {
            const ElementHeader header = ReadHeader();
            const engine::FieldInfo* field = object.type->FindField(header.name);
            // A field that the type does not have is read into nothing to reach the next one.
            // Nothing is expected for it, so its stored type must still resolve. Fields that the
            // image leaves out keep their defaults.
            ReadElement(header, field ? field->In(object) : Value(), field ? &field->type->Unwrapped() : nullptr);
        }
    }

    void ReadItems(Value list) {
        const TypeInfo* itemType = ReadArgumentType(list.type->Element());
        if (list.type->kind == Kind::List) {
            ReadFields(list);
        } else {
            // The lower bound: every array here starts at 0.
            reader.ReadNumber();
        }
        // The list grows item by item, so a count that lies costs nothing.
        const size_t count = reader.ReadCount(LeastElementSize);
        for (size_t index = 0; index < count; ++index) {
            // Growing may move the items, so the item's address is taken after the resize. A null
            // item keeps the value that the resize gave it.
            list.type->list->resize(list.address, index + 1);
            ReadElement(ReadHeader(), Item(list, index), itemType);
        }
    }

    void ReadPairs(Value map) {
        const TypeInfo::MapAccess& access = *map.type->map;
        // One key object serves all pairs and is overwritten by the next key, so the map must not
        // hold on to its address.
        const Boxed key = Create(*map.type->arguments.front());
        const TypeInfo* keyType = ReadArgumentType(*key.type);
        const TypeInfo* valueType = ReadArgumentType(map.type->Element());
        ReadFields(map);

        const size_t count = reader.ReadCount(2 * LeastElementSize);
        for (size_t index = 0; index < count; ++index) {
            if (!ReadElement(ReadHeader(), key.View(), keyType)) Fail("A dictionary has a null key.");
            void* value = access.insert(map.address, key.pointer.get());
            // Before this insert the map held `index` pairs. For the third pair, index 2, a new
            // key makes the size 3, while a repeated one leaves it at 2.
            if (access.size(map.address) == index) Fail("A dictionary has the same key twice.");
            ReadElement(ReadHeader(), {&map.type->Element(), value}, valueType);
        }
    }

    void ReadCells(Value array) {
        const TypeInfo* itemType = ReadArgumentType(array.type->Element());
        const std::span<int> lengths = array.type->list->lengths(array.address);
        std::vector<std::int32_t> lowerBounds;
        // A double, because the product of a few large lengths would overflow an integer: three of
        // 2,000,000,000 make 8e27.
        double cellsByLengths = 1;
        ReadRank(array);
        for (int& length : lengths) {
            length = reader.ReadNumber();
            if (length < 0) Fail("An array has a negative length.");
            cellsByLengths *= length;
            lowerBounds.push_back(reader.ReadNumber());
        }

        const size_t count = reader.ReadCount(LeastElementSize);
        if (static_cast<double>(count) != cellsByLengths) Fail("An array's cells do not match its lengths.");
        for (size_t cell = 0; cell < count; ++cell) {
            ReadRank(array);
            std::int64_t position = 0;
            for (size_t dimension = 0; dimension < lengths.size(); ++dimension) {
                const std::int64_t index = std::int64_t{reader.ReadNumber()} - lowerBounds[dimension];
                if (index < 0 || index >= lengths[dimension]) Fail("A cell lies outside its array.");
                // The last dimension varies fastest. With lengths 2 and 3 and lower bounds 1 and
                // 0, the stored indexes 2 and 1 become 1 and 1, and the position is 1 * 3 + 1 = 4,
                // so this must be cell 4.
                position = position * lengths[dimension] + index;
            }
            if (static_cast<size_t>(position) != cell) Fail("An array's cells are out of order.");
            array.type->list->resize(array.address, cell + 1);
            ReadElement(ReadHeader(), Item(array, cell), itemType);
        }
    }

    void ReadRank(Value array) {
        if (reader.ReadNumber() != array.type->rank) Fail("An array has the wrong number of dimensions.");
    }

    // The braces matter: they evaluate their parts from left to right, and each part moves the
    // stream on.
    ElementHeader ReadHeader() { return {static_cast<Element>(reader.ReadByte()), ReadEntry(names), ReadEntry(types)}; }

    template <class Entry>
    const Entry& ReadEntry(const std::vector<Entry>& header) {
        const std::int32_t index = reader.ReadNumber();
        if (index < 0 || index >= std::ssize(header)) Fail("Index {0} lies outside its header.", index);
        return header[static_cast<size_t>(index)];
    }

    const TypeInfo* ReadArgumentType(const TypeInfo& declared) {
        return Choose(ReadEntry(types), &declared.Unwrapped());
    }

    /// The stored type, unless there is none or it is just another spelling of the expected one.
    const TypeInfo* Choose(const TypeEntry& stored, const TypeInfo* expected) {
        // With neither a stored nor an expected type this gives null, which ReadElement reports as
        // a failure.
        return !stored.type || (expected && Names(stored, *expected)) ? expected : stored.type;
    }

    /// A list of records and a list of pointers to them are two types with one name.
    static bool Names(const TypeEntry& stored, const TypeInfo& type) {
        // Reached from ReadRoot only, as Choose handles an unresolved type itself. The preferred
        // root can thus be matched by its text alone.
        if (!stored.type) return stored.name == type.QualifiedName();
        if (stored.type == &type) return true;
        return stored.type->kind == type.kind && stored.type->name == type.name &&
               stored.type->QualifiedName() == type.QualifiedName();
    }

    static void RequireFit(const ElementHeader& header, Value target, const TypeInfo& type) {
        if (!target || target.type->Accepts(type)) return;
        Fail("Member '{0}' of type {1} cannot hold a {2}.", header.name, target.type->FullName(), type.FullName());
    }

    static Boxed Create(const TypeInfo& type) {
        if (type.factory) return type.Create();
        Fail("Error during creating an object. Please check if the type \"{0}\" has a parameterless constructor.",
             type.QualifiedName());
    }

    static Value Item(Value list, size_t index) {
        return {&list.type->Element(), list.type->list->at(list.address, index)};
    }

    ByteReader reader;
    std::vector<std::string_view> names;
    std::vector<TypeEntry> types;
    /// By reference id. An object is here before it is filled, so it can refer to itself.
    std::map<std::int32_t, Boxed> shared;
    int depth = 0;
};

}  // namespace

Boxed ReadImage(std::string_view image, const TypeInfo& preferredRoot) {
    return ImageReader(image).ReadRoot(preferredRoot);
}

}  // namespace Kestrow::Serialization
