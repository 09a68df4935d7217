/*
 * Writes content nodes into typed memory, guided by reflection data. ReadInto chooses by the kind
 * of the target and is called again for the members of records and maps and the items of lists,
 * unless the type brings its own reader. Pointers, optionals and untyped values pass through
 * ReadHeld, which resolves the base, creates the object, reads it and only then hands it over.
 * Bases are merged before members are read, and required fields are checked after, because both a
 * base and an earlier value of the target can supply what a record omits.
 */
#include "engine/content/value_reader.h"

#include <cmath>
#include <limits>
#include <optional>

#include <fmt/core.h>

#include "engine/content/assets.h"
#include "engine/content/tree_reader.h"

namespace engine {

namespace {

// The depth starts at 0, so 16 files can lie under a record and a "$base" in the 16th fails.
// Counting is the whole test for a circle.
constexpr int LongestBaseChain = 16;

template <class Integer>
void ReadInteger(const ContentNode& node, void* target) {
    using Limits = std::numeric_limits<Integer>;
    const double number = node.Number();
    // The comparison with trunc turns away fractions and also NaN, which equals nothing. The upper
    // bound is 2 to the power of digits, one above the maximum and exact as a double: 128 for an
    // 8-bit signed integer. The 64-bit maximum itself would round up to 2^63, and a test against
    // it would let that value through to a cast that overflows.
    if (number != std::trunc(number) || number < static_cast<double>(Limits::min()) ||
        number >= std::ldexp(1.0, Limits::digits)) {
        // The plus signs promote small types to int, so that 8-bit limits print as numbers rather
        // than characters.
        node.Fail(fmt::format("expected a whole number from {} to {}", +Limits::min(), +Limits::max()));
    }
    *static_cast<Integer*>(target) = static_cast<Integer>(number);
}

std::int64_t EnumNumber(const TypeInfo& type, const std::string& name, const ContentNode& place) {
    if (const TypeInfo::Enumerator* found = type.FindEnumerator(name)) return found->number;
    std::string known;
    for (const TypeInfo::Enumerator& enumerator : type.enumerators) known += " " + enumerator.name;
    place.Fail(fmt::format("\"{}\" is no {}; there are:{}", name, type.ShortName(), known));
}

/// A name, a number, or a list of flags.
std::int64_t ReadEnum(const ContentNode& node, const TypeInfo& type) {
    // A number is stored as it stands, without a search for a matching enumerator. In a list the
    // values are joined by bits: names worth 1 and 4 give 5, and an empty list gives 0.
    if (node.IsNumber()) return node.As<std::int64_t>();
    if (!node.IsList()) return EnumNumber(type, node.Text(), node);
    std::int64_t flags = 0;
    for (const ContentNode& item : node.Items()) flags |= ReadEnum(item, type);
    return flags;
}

// Only kinds that can hold nothing count as empty. A zero, a false or a list without items passes
// as given.
bool IsEmpty(Value field) {
    const TypeInfo& type = *field.type;
    switch (type.kind) {
        case Kind::Pointer:
        case Kind::Optional:
        case Kind::Any: return !type.holder->get(field.address);
        case Kind::Reference: return type.reference->get(field.address) == nullptr;
        case Kind::String: return static_cast<const std::string*>(field.address)->empty();
        default: return false;
    }
}

/// The first item of a list that is empty, if any.
std::optional<std::size_t> EmptyItem(Value field) {
    const TypeInfo& type = *field.type;
    if (type.kind != Kind::List && type.kind != Kind::Array) return std::nullopt;
    const std::size_t count = type.list->size(field.address);
    for (std::size_t index = 0; index < count; ++index) {
        if (IsEmpty({&type.Element(), type.list->at(field.address, index)})) return index;
    }
    return std::nullopt;
}

/// A required field must not be empty, nor hold an empty item. The place is the item's where this record wrote it.
void CheckRequired(const ContentNode& record, const FieldInfo& field, Value target) {
    if (IsEmpty(field.In(target))) record.Fail(fmt::format("\"{}\" is missing", field.name));
    const std::optional<std::size_t> item = EmptyItem(field.In(target));
    if (!item) return;
    // The list may come from the base or from an earlier value, in which case this record has no
    // item to point at and the fault is told at the record.
    const ContentNode* written = record.IsRecord() ? record.Find(field.name) : nullptr;
    const bool isWrittenHere = written && written->IsList() && *item < written->Items().size();
    (isWrittenHere ? written->Items()[*item] : record)
        .Fail(fmt::format("item {} of \"{}\" is empty", *item, field.name));
}

void ReadMembers(const ContentNode& node, Value target) {
    for (const ContentNode& member : node.Members()) {
        // CreateFor has already used the type name, and it is no field.
        if (member.Key() == "$type") continue;
        const FieldInfo* field = target.type->FindField(member.Key());
        if (!field) member.FailAtKey(fmt::format("{} has no field \"{}\"", target.type->ShortName(), member.Key()));
        // The range is tested on the written node before the target is touched.
        if (const auto* range = field->attributes.Find<NumberRange>()) member.CheckRange(*range, member.WrittenKey());
        member.ReadInto(field->In(target));
    }
}

void ReadList(const ContentNode& node, Value target) {
    const TypeInfo::ListAccess& list = *target.type->list;
    const std::vector<ContentNode>& items = node.Items();
    // Emptying first makes each item start fresh. Otherwise a record that omits a field would keep
    // the value of the item that stood at its index before.
    list.resize(target.address, 0);
    list.resize(target.address, items.size());
    for (std::size_t index = 0; index < items.size(); ++index) {
        items[index].ReadInto({&target.type->Element(), list.at(target.address, index)});
    }
}

// Entries already in the map are not cleared first, unlike the items in ReadList.
void ReadMap(const ContentNode& node, Value target) {
    const TypeInfo& keyType = *target.type->arguments.front();
    for (const ContentNode& member : node.Members()) {
        const Boxed key = keyType.Create();
        if (keyType.kind == Kind::String) {
            *key.As<std::string>() = member.Key();
        } else if (keyType.kind == Kind::Enum) {
            keyType.enumeration->set(key.pointer.get(), EnumNumber(keyType, member.Key(), member));
        } else {
            // Other keys are JSON inside the key text: "3" is read as a number and "[1, 2]" as a
            // list. The member's place serves as the file name, so a fault in the key points back
            // to it.
            ContentNode::Parse(member.Key(), member.Place()).ReadInto(key.View());
        }
        member.ReadInto({&target.type->Element(), target.type->map->insert(target.address, key.pointer.get())});
    }
}

Boxed ReadHeld(const ContentNode& written, const TypeInfo& declared) {
    if (written.IsNull()) return {};
    // Text for an asset type is the name of a stored asset. A record goes on below and describes
    // an asset in place.
    if (written.IsText() && declared.IsA(TypeOf<Asset>())) {
        Boxed asset;
        AtPlaceOf(written, [&] { asset = Assets::Load(written.Text(), declared); });
        return asset;
    }
    if (declared.kind == Kind::Any) {
        if (written.IsBool()) return Box(written.Bool());
        // An untyped number becomes a float, even when it is whole. Lists and records go on to
        // CreateFor, which wants a "$type" for them.
        if (written.IsNumber()) return Box(written.As<float>());
        if (written.IsText()) return Box(written.Text());
    }
    // The base comes first because it may be what supplies the "$type" that CreateFor looks for.
    // An asset is finished last, when its fields are filled in.
    const ContentNode node = ResolveBase(written);
    Boxed held = CreateFor(node, declared);
    node.ReadInto(held.View());
    if (Asset* asset = held.View().As<Asset>()) AtPlaceOf(node, [asset] { Assets::FinishLoading(*asset); });
    return held;
}

ContentNode ResolveBase(const ContentNode& written, const ContentNode* arguments, int depth) {
    if (!written.IsRecord()) return written;
    ContentNode node = written.WithArguments("$parameters", arguments);
    const ContentNode* baseName = node.Find("$base");
    if (!baseName) return node;
    if (depth == LongestBaseChain) baseName->Fail("the bases go round in a circle");
    if (!Assets::Exists(baseName->Text())) baseName->Fail(fmt::format("there is no \"{}\"", baseName->Text()));

    // The file's own bases are resolved by this call, with "$with" as the arguments for its
    // parameters. It must run before the removals below, which take away the nodes that it reads
    // from.
    ContentNode base = ResolveBase(ContentNode::Load(baseName->Text() + ".json"), node.Find("$with"), depth + 1);
    // ReadMembers skips only "$type", so either of these left in the merged record would be taken
    // for an unknown field.
    node.Remove("$base");
    node.Remove("$with");
    base.Merge(node);
    return base;
}

}  // namespace

void AtPlaceOf(const ContentNode& node, const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        node.Fail(error.what());
    }
}

ContentNode ResolveBase(const ContentNode& node) {
    ContentNode resolved = ResolveBase(node, nullptr, 0);
    // A fault of the whole is told where the record was written, not where its base was.
    resolved.line = node.line;
    // The file goes with the line, as either alone would name a wrong place. Only the top node is
    // changed here.
    resolved.file = node.file;
    return resolved;
}

Boxed CreateFor(const ContentNode& node, const TypeInfo& declared) {
    const ContentNode* typeName = node.IsRecord() ? node.Find("$type") : nullptr;
    // Neither an abstract type nor an untyped field says what to create.
    if (!typeName && (declared.isAbstract || declared.kind == Kind::Any)) {
        node.Fail(fmt::format("\"$type\" must say which kind of {} this is", declared.ShortName()));
    }
    Boxed made;
    AtPlaceOf(node, [&] {
        const TypeInfo& type = typeName ? Types::FindForContent(typeName->Text()) : declared;
        // An untyped field takes whatever type is named; others need the declared type or one
        // derived from it. The exception carries no place, and AtPlaceOf adds the node's.
        if (declared.kind != Kind::Any && !type.IsA(declared)) {
            throw std::invalid_argument(fmt::format("\"{}\" is no {}", type.name, declared.ShortName()));
        }
        made = type.Create();
    });
    return made;
}

void ContentNode::ReadInto(Value target) const {
    const TypeInfo& type = *target.type;
    void* address = target.address;
    // A type's own reader comes before the switch, whatever its kind.
    if (type.readContent) return type.readContent(address, *this);

    switch (type.kind) {
        case Kind::Bool: *static_cast<bool*>(address) = Bool(); break;
        case Kind::Char: ReadInteger<char16_t>(*this, address); break;
        case Kind::Int8: ReadInteger<std::int8_t>(*this, address); break;
        case Kind::UInt8: ReadInteger<std::uint8_t>(*this, address); break;
        case Kind::Int16: ReadInteger<std::int16_t>(*this, address); break;
        case Kind::UInt16: ReadInteger<std::uint16_t>(*this, address); break;
        case Kind::Int32: ReadInteger<std::int32_t>(*this, address); break;
        case Kind::UInt32: ReadInteger<std::uint32_t>(*this, address); break;
        case Kind::Int64: ReadInteger<std::int64_t>(*this, address); break;
        case Kind::UInt64: ReadInteger<std::uint64_t>(*this, address); break;
        case Kind::Float: *static_cast<float*>(address) = static_cast<float>(Number()); break;
        case Kind::Double: *static_cast<double*>(address) = Number(); break;
        case Kind::String: *static_cast<std::string*>(address) = Text(); break;
        case Kind::TimeSpan: *static_cast<TimeSpan*>(address) = FromSeconds(Number()); break;
        case Kind::DateTime: Fail("content holds no dates");
        case Kind::Enum: type.enumeration->set(address, ReadEnum(*this, type)); break;
        // A record is read in place, so fields that the node omits keep their values. Pointers,
        // optionals and untyped fields below are replaced by a newly made value instead.
        case Kind::Record: ReadFields(target); break;
        case Kind::List:
        case Kind::Array: ReadList(*this, target); break;
        case Kind::Map: ReadMap(*this, target); break;
        case Kind::Pointer:
        case Kind::Optional:
        case Kind::Any: target.Assign(ReadHeld(*this, type.Unwrapped())); break;
        case Kind::Reference: TreeReader::ReadReference(*this, target); break;
    }
}

void ContentNode::ReadFields(Value target) const {
    // Serves records read in place. A node from ReadHeld has had its base merged and "$base"
    // removed, so it takes the other branch and is not resolved twice.
    if (Find("$base")) {
        ReadMembers(ResolveBase(*this), target);
    } else {
        ReadMembers(*this, target);
    }
    // Checked on what was read rather than on what was written, since a patch leaves the fields that it omits. The
    // place is that of this record, which may have emptied what its base gave.
    for (const FieldInfo* field : target.type->AllFields()) {
        if (field->attributes.Has(typeid(Required))) CheckRequired(*this, *field, target);
    }
}

}  // namespace engine
