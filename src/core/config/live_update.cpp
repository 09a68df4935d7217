/*
 * Walks a patch and a live object side by side and changes the object in place. UpdateContents
 * picks the handler by the target's type; the handlers for lists, maps and records give
 * UpdateMembers a way to find a member by key, and UpdateMember comes back to UpdateContents for
 * nested objects. An object is therefore notified after the members inside it. Errors are caught
 * per member, so one bad entry does not stop its neighbours.
 */
#include "core/config/live_update.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "core/config/config_node.h"
#include "core/json/json.h"
#include "core/json/json_scalars.h"
#include "core/log.h"
#include "core/properties/property_tree.h"
#include "core/utility/reflection_utility.h"
#include "engine/runtime/log.h"

namespace Halvenir::Config {
namespace {

namespace Json = Serialization::Json;
using engine::Kind;
using engine::TypeInfo;
using engine::Value;

/// How many default elements a patch may add to a list beyond those that it sets.
constexpr size_t MaxListPadding = 1000;

/// A pointer to nothing; also an empty array or map, which has no other way to be null and could never be filled.
bool IsNone(Value value) {
    if (value.type->kind == Kind::Array) return value.type->list->size(value.address) == 0;
    if (value.type->kind == Kind::Map) return value.type->map->size(value.address) == 0;
    return !value.Unwrap();
}

// An existing object is merged into rather than replaced, so it keeps its identity and the members
// that the patch does not name. A missing one is read whole from the subtree and does not pass
// through UpdateContents here.
void UpdateMember(Value member, const std::shared_ptr<PropertyTree>& patch) {
    if (IsNone(member)) {
        Json::DeserializeInto(member, patch);
    } else {
        UpdateContents(member.Unwrap(), *patch);
    }
}

void UpdateMember(Value member, const std::shared_ptr<StringProperty>& patch) {
    // This comes before the parsing, so even a text member is reset by NullText, in any letter
    // case, and cannot be patched to hold that word.
    if (Json::EqualsIgnoringCase(patch->Value(), PropertyTree::NullText)) {
        Utility::ReflectionUtility::ResetToDefault(member);
    } else {
        Json::TryParseValueType(member, patch->Value());
    }
}

/// `find` gives the member for a key of the patch, or null to skip it.
void UpdateMembers(const PropertyTree& patch, const std::function<Value(const std::string&)>& find) {
    // Generic because subtrees and properties are held in maps of different types; the type of
    // `incoming` selects the UpdateMember overload.
    const auto updateAll = [&find](const auto& members) {
        for (const auto& [key, incoming] : members) {
            try {
                if (const Value member = find(key)) UpdateMember(member, incoming);
            } catch (const std::exception& exception) {
                Log::ErrorFormat("Could not update `{0}` from the patch: {1}", key, exception.what());
            }
        }
    };
    updateAll(patch.PropertyTrees());
    updateAll(patch.Properties());
}

void UpdateObject(Value target, const PropertyTree& patch) {
    // A type cannot be changed in place.
    if (patch.ContainsPropertyKey(Json::EncodedTypeKey)) return;

    UpdateMembers(patch, [target](const std::string& key) {
        const engine::FieldInfo* field = target.type->FindField(key);
        // Only the exact spelling counts, whatever else FindField may accept as a match.
        if (field && field->name == key) return field->In(target);
        Log::ErrorFormat("Could not find field `{0}` for object of type <{1}>", key, target.type->FullName());
        return Value();
    });
}

/// The length that the patch's indexes call for; none when one of them is no sensible index.
std::optional<size_t> NeededLength(const PropertyTree& patch, size_t length) {
    // Keeps one large index from growing the list without bound. With 3 elements and 2 entries in
    // the patch the limit is 1005, so index 1004 is accepted and 1005 is refused.
    const size_t limit = length + patch.Properties().size() + patch.PropertyTrees().size() + MaxListPadding;
    size_t needed = length;
    const auto include = [&](const auto& member) {
        const std::optional<std::uint32_t> index = Json::TryParse<std::uint32_t>(member.first);
        if (!index || *index >= limit) {
            Log::ErrorFormat("'{0}' is not a usable index. The sequence will not be updated!", member.first);
            return false;
        }
        needed = std::max(needed, size_t{*index} + 1);
        return true;
    };
    // Every index is checked before anything is changed, so one bad key leaves the whole list as
    // it was.
    if (!std::ranges::all_of(patch.Properties(), include) || !std::ranges::all_of(patch.PropertyTrees(), include)) {
        return std::nullopt;
    }
    return needed;
}

void UpdateSequence(Value target, const PropertyTree& patch) {
    if (target.type->rank > 1) return Log::Error("Can't parse target sequential object to Array!");

    const TypeInfo::ListAccess& access = *target.type->list;
    const size_t length = access.size(target.address);
    const std::optional<size_t> needed = NeededLength(patch, length);
    if (!needed) return;
    // An array still takes a patch whose indexes lie within its present length.
    if (*needed > length && target.type->kind == Kind::Array) {
        return Log::Error(
            "Dynamic expansion of arrays is not supported through reflection. Array will not be updated!");
    }
    // Must come before the members are looked up, as the new indexes have no element until then.
    // `needed` starts from the present length, so this never shortens the list.
    access.resize(target.address, *needed);
    UpdateMembers(patch, [&](const std::string& key) {
        // The parse can be dereferenced unchecked because NeededLength has already parsed every
        // key of this patch.
        return Value{&target.type->Element(), access.at(target.address, *Json::TryParse<std::uint32_t>(key))};
    });
}

void UpdateDictionary(Value target, const PropertyTree& patch) {
    const TypeInfo& keyType = *target.type->arguments.front();
    if (!Json::IsValidKeyType(keyType)) {
        return Log::ErrorFormat(
            "Can't update contents in dictionary of type <{0}>. The key needs to be a string, enum, or a primitive",
            target.type->FullName());
    }
    // One key object serves all lookups; each parse overwrites it just before `find` reads it.
    const engine::Boxed key = keyType.Create();
    UpdateMembers(patch, [&](const std::string& keyText) {
        if (!Json::TryParseValueType(key.View(), keyText)) return Value();
        return Value{&target.type->Element(), target.type->map->find(target.address, key.pointer.get())};
    });
}

}  // namespace

void UpdateContents(Value target, const PropertyTree& patch) {
    const auto* controller = target.As<IExternalUpdateController>();
    // A refusal covers everything below this object too, and it is not notified either.
    if (controller && !controller->WantsExternalUpdates()) return;

    if (target.type->list) {
        UpdateSequence(target, patch);
    } else if (target.type->map) {
        // The tree is tested for ahead of the record case, so that it merges through its own
        // Update and not field by field.
        UpdateDictionary(target, patch);
    } else if (auto* tree = target.As<PropertyTree>()) {
        tree->Update(patch);
    } else if (target.type->kind == Kind::Record) {
        UpdateObject(target, patch);
    }

    // Reached also when a handler gave up or no member changed, so a listener cannot take the call
    // as proof of a change.
    if (auto* notifier = target.As<IExternalUpdateNotifier>()) {
        // One failing listener must not keep the rest of the patch from the other nodes.
        engine::Contain(target.type->name, [notifier] { notifier->NotifyExternalUpdate(); });
    }
}

}  // namespace Halvenir::Config
