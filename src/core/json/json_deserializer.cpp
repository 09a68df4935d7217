/*
 * Builds objects from a property tree by walking the tree and the reflection data of the target
 * type side by side. Create chooses the type, makes the object and hands it to Fill, which picks a
 * routine by the kind of type; those routines come back to Read or Replace for each subtree.
 * DeserializeInto starts at Replace instead, as its target exists already. One Deserializer serves
 * one call and shares its field cache and its trail of keys among all the levels.
 */
#include <stdexcept>
#include <unordered_map>

#include <fmt/format.h>

#include "core/exceptions.h"
#include "core/json/json.h"
#include "core/json/json_scalars.h"
#include "core/log.h"
#include "core/properties/property_tree.h"
#include "core/utility/reflection_utility.h"
#include "engine/content/content_node.h"

namespace Halvenir::Serialization::Json {
namespace {

using engine::Boxed;
using engine::FieldInfo;
using engine::Kind;
using engine::TypeInfo;
using engine::TypeOf;
using engine::Value;
using Utility::ReflectionUtility;
using Tree = std::shared_ptr<PropertyTree>;

/// An array's lengths multiply, so a short ragged text could ask for any amount of memory.
constexpr size_t MaxArrayCells = size_t{1} << 24;

/// The class that the tree names, or the requested one when it names none that is known.
const TypeInfo& InstanceType(const TypeInfo& requested, const PropertyTree& tree) {
    const std::shared_ptr<StringProperty> name = tree.GetProperty(EncodedTypeKey);
    const TypeInfo* named = name ? ReflectionUtility::GetTypeIncludingFormerNames(name->Value()) : nullptr;
    if (!named) return requested;
    // A request for Any accepts whatever class the tree names. Otherwise the named class must be
    // the requested one or derive from it, since the object will stand where the requested type is
    // expected.
    if (requested.kind != Kind::Any && !named->IsA(requested)) {
        throw std::invalid_argument(
            fmt::format("A {0} cannot stand for a {1}.", named->FullName(), requested.FullName()));
    }
    return *named;
}

class Deserializer {
public:
    // The origin's path becomes the first step of the trail, so a tree from the middle of a file
    // still reports full paths. The path is copied, but the file name is only viewed and must
    // outlive this object.
    explicit Deserializer(TreeOrigin origin = {}) : file(origin.file) {
        if (!origin.path.empty()) trail.emplace_back(origin.path);
    }

    Boxed Create(const TypeInfo& requested, const Tree& tree) {
        if (&requested == &TypeOf<PropertyTree>()) return {&requested, tree};

        const TypeInfo* type = &InstanceType(requested, *tree);
        // With no concrete type to go by, the tree's layout decides: `[1, 2]` becomes an array of
        // boxed values, `{"a": 1}` an ordered map.
        if (type->kind == Kind::Any) {
            type = tree->HasSequentialLayout() ? &TypeOf<engine::Array<Boxed>>()
                                               : &TypeOf<engine::OrderedMap<std::string, Boxed>>();
        }
        Boxed object = type->Create();
        Fill(object.View(), tree);
        return object;
    }

    /// Reads a subtree into a value that is still as it was constructed.
    void Read(Value target, const Tree& tree) {
        // A holder is given a whole new object, which may be of a derived class. A plain value is
        // filled where it lies, so the tree may name no class but its own.
        if (target.type->holder) {
            target.Assign(Create(target.type->Unwrapped(), tree));
        } else if (&InstanceType(*target.type, *tree) != target.type) {
            throw std::invalid_argument(
                fmt::format("A plain {0} cannot hold a derived class.", target.type->FullName()));
        } else {
            Fill(target, tree);
        }
    }

    void Replace(Value target, const Tree& tree) {
        // The reset keeps old contents from mixing with the new: members missing from the tree
        // would keep their former values, and FillMap would take a leftover key for a duplicate. A
        // holder needs none, as Read assigns it a new object.
        if (!target.type->holder) ReflectionUtility::ResetToDefault(target);
        Read(target, tree);
    }

private:
    void Fill(Value object, const Tree& tree) {
        switch (object.type->kind) {
            case Kind::List: return FillList(object, *tree);
            case Kind::Array: return FillArray(object, *tree);
            case Kind::Map: return FillMap(object, *tree);
            case Kind::Record: return FillRecord(object, tree);
            default:
                throw std::invalid_argument(
                    fmt::format("An object cannot be stored as a {0}.", object.type->FullName()));
        }
    }

    void FillRecord(Value record, const Tree& tree) {
        // A class with a JSON form of its own gets the whole tree, and the return passes over the
        // callback at the end too.
        if (auto* custom = record.As<ICustomJsonSerialization>()) return custom->Deserialize(tree);

        for (const auto& [key, property] : tree->Properties()) {
            const FieldInfo* field = FieldForKey(*record.type, key);
            if (!field) continue;
            // Whether it was quoted or not.
            if (property->Value() == PropertyTree::NullText) {
                ReflectionUtility::ResetToDefault(field->In(record));
            } else if (IsInRange(*field, property->Value(), key)) {
                ReadProperty(field->In(record), *property, field->name, key);
            }
        }
        for (const auto& [key, subtree] : tree->PropertyTrees()) {
            const Step step(*this, key);
            if (const FieldInfo* field = FieldForKey(*record.type, key)) Replace(field->In(record), subtree);
        }
        // Comes last, when plain values and subtrees are both in place. Nested records have had
        // their own callbacks by then, so the calls run from the innermost object outwards.
        if (auto* callback = record.As<IDeserializationCallback>()) callback->OnDeserialization();
    }

    /// Plain values come first, then objects, whatever their order in the text.
    void FillList(Value list, const PropertyTree& tree) {
        // The list has its full length before any item is read, so items can be addressed by
        // index. In `[{"a": 1}, 5]` the 5 goes to index 0 and the object to index 1.
        list.type->list->resize(list.address, MemberCount(tree));
        size_t index = 0;
        for (const auto& [key, property] : tree.Properties()) {
            ReadProperty(Item(list, index), *property, fmt::format("array[{0}]", index), key);
            ++index;
        }
        for (const auto& [key, subtree] : tree.PropertyTrees()) {
            const Step step(*this, key);
            Read(Item(list, index++), subtree);
        }
    }

    /// The first row of each dimension gives its length.
    void FillArray(Value array, const PropertyTree& tree) {
        // For `[[1, 2, 3], [4, 5, 6]]` and rank 2, the outer tree gives 2 and its first row 3, so
        // there are 6 cells. When there is no row to go down to, the remaining lengths are 0: `[]`
        // gives 0 and 0.
        std::vector<int> lengths;
        size_t cells = 1;
        for (const PropertyTree* row = &tree; std::ssize(lengths) < array.type->rank;) {
            const size_t length = row ? MemberCount(*row) : 0;
            cells *= length;
            // Checked after each dimension, before the next one can multiply the product further.
            // A length that passes also fits the int it is cast to.
            if (cells > MaxArrayCells) throw std::length_error("The array has too many cells.");
            lengths.push_back(static_cast<int>(length));
            row = row && !row->PropertyTrees().empty() ? row->PropertyTrees().begin()->second.get() : nullptr;
        }
        const TypeInfo::ListAccess& access = *array.type->list;
        access.resize(array.address, cells);
        if (access.lengths) std::ranges::copy(lengths, access.lengths(array.address).begin());
        FillRows(array, tree, lengths, 0);
    }

    void FillRows(Value array, const PropertyTree& tree, std::span<const int> lengths, size_t rowNumber) {
        const auto length = static_cast<size_t>(lengths.front());
        for (size_t index = 0; index < length; ++index) {
            const std::string key = std::to_string(index);
            // Cells lie row after row: with lengths 2 and 3, the last item of the second row is 1
            // * 3 + 2 = 5. Items beyond the first row's length are not read, and cells that a
            // shorter row lacks stay as the resize left them.
            const size_t number = rowNumber * length + index;
            const Tree subtree = tree.GetPropertyTree(key);
            if (lengths.size() > 1) {
                const Step step(*this, key);
                if (subtree) FillRows(array, *subtree, lengths.subspan(1), number);
            } else if (const std::shared_ptr<StringProperty> property = tree.GetProperty(key)) {
                ReadProperty(Item(array, number), *property, "", key);
            } else if (subtree) {
                const Step step(*this, key);
                Read(Item(array, number), subtree);
            }
        }
    }

    void FillMap(Value map, const PropertyTree& tree) {
        const Boxed key = map.type->arguments.front()->Create();
        const auto addEntry = [&](const std::string& keyText) -> Value {
            // One boxed key serves all entries and is parsed anew for each. The search below
            // therefore compares converted keys, not texts, and two texts that convert to the same
            // key throw.
            ReadText(key.View(), keyText, JsonObjectType::String, "key", keyText);
            if (map.type->map->find(map.address, key.pointer.get())) {
                throw std::invalid_argument(fmt::format("The key '{0}' is in the dictionary already.", keyText));
            }
            return {&map.type->Element(), map.type->map->insert(map.address, key.pointer.get())};
        };
        for (const auto& [keyText, property] : tree.Properties())
            ReadProperty(addEntry(keyText), *property, "value", keyText);
        for (const auto& [keyText, subtree] : tree.PropertyTrees()) {
            const Step step(*this, keyText);
            Read(addEntry(keyText), subtree);
        }
    }

    static size_t MemberCount(const PropertyTree& tree) {
        return tree.Properties().size() + tree.PropertyTrees().size();
    }

    static Value Item(Value list, size_t index) {
        return {&list.type->Element(), list.type->list->at(list.address, index)};
    }

    // Own names are tried before aliases, so a field called `key` wins over another that merely
    // has it as its alias. The fields of a type are collected once per Deserializer, however many
    // objects of that type the tree holds.
    const FieldInfo* FieldForKey(const TypeInfo& type, const std::string& key) {
        const auto [entry, isNew] = fieldCache.try_emplace(&type);
        if (isNew) entry->second = GetSerializableFields(type);

        for (const FieldInfo* field : entry->second) {
            if (field->name == key) return field;
        }
        for (const FieldInfo* field : entry->second) {
            const auto* renamed = field->attributes.Find<SerializeToJsonAs>();
            if (renamed && renamed->alias == key) return field;
        }
        return nullptr;
    }

    /// Marks the way down to a subtree for as long as it is read.
    class Step {
    public:
        Step(Deserializer& deserializer, const std::string& key) : trail(deserializer.trail) { trail.push_back(key); }
        ~Step() { trail.pop_back(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        std::vector<std::string>& trail;
    };

    void ReadText(Value target, const std::string& text, JsonObjectType kind, std::string_view name,
                  std::string_view key) const {
        if (!TryParseValueType(target, text, kind)) {
            Log::ErrorFormat("Can't parse and match type for field: {0} with value '{1}'{2}", name, text, Place(key));
        }
    }

    /// A number out of the field's range is logged with its place, and the field keeps what it held.
    bool IsInRange(const FieldInfo& field, const std::string& text, std::string_view key) const {
        const auto* range = field.attributes.Find<engine::NumberRange>();
        const std::optional<double> number = range ? TryParse<double>(text) : std::nullopt;
        // Text that is no number passes, so that ReadProperty reports it as a failed conversion
        // and not as out of range. Both limits belong to the range.
        if (!number || (*number >= range->least && *number <= range->most)) return true;
        Log::ErrorFormat("\"{0}\" takes numbers from {1} to {2}, not {3}{4}", field.name, range->least, range->most,
                         text, Place(key));
        return false;
    }

    void ReadProperty(Value target, const StringProperty& property, std::string_view name, std::string_view key) const {
        ReadText(target, property.Value(), JsonProperty::KindOf(property), name, key);
    }

    /// Where a value lies, as a note for messages: the file and the path of keys.
    std::string Place(std::string_view key) const {
        // With the trail `items`, `2` and the key `size`, the note is ` (a.json, at
        // items/2/size)`, or ` (at items/2/size)` without a file.
        std::string path;
        for (const std::string& step : trail) path += step + "/";
        path += key;
        return fmt::format(" ({0}{1}{2})", file, file.empty() ? "at " : ", at ", path);
    }

    std::unordered_map<const TypeInfo*, std::vector<const FieldInfo*>> fieldCache;
    std::string_view file;
    std::vector<std::string> trail;
};

}  // namespace

Boxed DeserializeFromPropertyTree(const TypeInfo& type, const Tree& tree, TreeOrigin origin) {
    if (!tree) {
        Exceptions::Throw(std::invalid_argument("Property tree cannot be null"));
        // Reached when the exception policy lets Throw return; the caller then gets an empty box.
        return {};
    }
    return Deserializer(origin).Create(type.Unwrapped(), tree);
}

Boxed DeserializeFromString(const TypeInfo& type, std::string_view text) {
    return DeserializeFromPropertyTree(type, GetPropertyTreeFromJson(text));
}

void DeserializeInto(Value target, const Tree& tree) {
    Deserializer().Replace(target, tree);
}

}  // namespace Halvenir::Serialization::Json
