/*
 * Keeps one process-wide table of type descriptions and finds them by class, by full name or by
 * short name. `Begin` files a record or enumeration under its class at once, but its name is
 * indexed only when a `TypeModule` is destroyed, because names and arguments may be incomplete
 * until then. Lists, maps and arrays from `NewType` wait in the same `unnamed` list. `ScopedTypes`
 * takes back whatever was registered during its life. The lookups take no lock, so they must not
 * overlap with registration.
 */
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <typeindex>

#include <fmt/core.h>

#include "engine/reflection/scoped_types.h"

namespace engine {

namespace {

constexpr const char* BuiltInModule = "Runtime";

// Together with `std::equal_to<>` this lets `find` take a `string_view` directly, without building
// a `std::string` for each lookup.
struct TextHash : std::hash<std::string_view> {
    using is_transparent = void;
};

template <class T>
using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

struct Registry {
    Registry();

    template <class T>
    TypeInfo& AddBuiltIn(Kind kind, const char* name) {
        // The fields are filled before `Index` runs, since it derives its keys from them.
        TypeInfo& type = detail::WithLifetime<T>(storage.emplace_back());
        type.kind = kind;
        type.name = name;
        type.module = BuiltInModule;
        builtIn[kind] = &type;
        Index(type);
        return type;
    }

    // The first type to claim a qualified name keeps it; a later one with the same name is left
    // out of every table here. A full name that is already taken also stays with its first owner.
    // Types with arguments get no short name, so content must spell those out.
    void Index(const TypeInfo& type) {
        if (!byName.try_emplace(type.QualifiedName(), &type).second) return;
        byName.try_emplace(type.FullName(), &type);
        if (type.arguments.empty()) byShortName[std::string(type.ShortName())].push_back(&type);
        all.push_back(&type);
    }

    // The caller must hold `mutex`: this changes `unnamed` and takes no lock itself.
    void Forget(const std::set<const TypeInfo*>& types);

    /// Guards `storage` and `unnamed`, which grow whenever `TypeOf` meets a type for the first time.
    std::mutex mutex;
    // The other tables and the callers keep pointers to these elements. A deque leaves them valid
    // as it grows at its end, which a vector would not.
    std::deque<TypeInfo> storage;
    /// Types that wait for a name of their own, or for those of their arguments.
    std::vector<const TypeInfo*> unnamed;
    std::map<Kind, TypeInfo*> builtIn;
    std::vector<const TypeInfo*> all;
    TextMap<const TypeInfo*> byName;
    TextMap<std::vector<const TypeInfo*>> byShortName;
    // Only `Begin` fills this, so built-in types are not found by class.
    std::unordered_map<std::type_index, const TypeInfo*> byClass;
    /// Records and enumerations, in the order of their registration.
    std::vector<const TypeInfo*> registered;
};

// Saves store these names, and those of the containers in `NewType`: none of them may ever change.
Registry::Registry() {
    AddBuiltIn<bool>(Kind::Bool, "Bool");
    AddBuiltIn<char16_t>(Kind::Char, "Char");
    AddBuiltIn<std::int8_t>(Kind::Int8, "Int8");
    AddBuiltIn<std::uint8_t>(Kind::UInt8, "UInt8");
    AddBuiltIn<std::int16_t>(Kind::Int16, "Int16");
    AddBuiltIn<std::uint16_t>(Kind::UInt16, "UInt16");
    AddBuiltIn<std::int32_t>(Kind::Int32, "Int32");
    AddBuiltIn<std::uint32_t>(Kind::UInt32, "UInt32");
    AddBuiltIn<std::int64_t>(Kind::Int64, "Int64");
    AddBuiltIn<std::uint64_t>(Kind::UInt64, "UInt64");
    AddBuiltIn<float>(Kind::Float, "Float");
    AddBuiltIn<double>(Kind::Double, "Double");
    AddBuiltIn<std::string>(Kind::String, "String");
    AddBuiltIn<DateTime>(Kind::DateTime, "DateTime");
    AddBuiltIn<TimeSpan>(Kind::TimeSpan, "TimeSpan");

    // Static because the description keeps only a pointer to it.
    static const TypeInfo::HolderAccess boxAccess{
        [](void* box) { return *static_cast<Boxed*>(box); },
        [](void* box, const Boxed& held) { *static_cast<Boxed*>(box) = held; }};
    AddBuiltIn<Boxed>(Kind::Any, "Any").holder = &boxAccess;
}

/// Whether the type is one of those, or a list, a map or a holder of one of them.
bool Involves(const TypeInfo* type, const std::set<const TypeInfo*>& types) {
    // The search goes down through nested arguments, so a list of maps of a given type counts too.
    return types.contains(type) ||
           std::ranges::any_of(type->arguments, [&](const TypeInfo* argument) { return Involves(argument, types); });
}

/// Leaves the types blank, and the lists and maps of them waiting for their names again.
void Registry::Forget(const std::set<const TypeInfo*>& types) {
    // The test reads `arguments`, so all the tables must be cleaned before the loop at the end
    // blanks the types.
    const auto involves = [&](const TypeInfo* type) { return Involves(type, types); };
    std::erase_if(byClass, [&](const auto& entry) { return types.contains(entry.second); });
    std::erase_if(byName, [&](const auto& entry) { return involves(entry.second); });
    for (auto& [name, candidates] : byShortName) std::erase_if(candidates, involves);
    // `FindForContent` takes the front of whatever list it finds, so no empty list may remain.
    std::erase_if(byShortName, [](const auto& entry) { return entry.second.empty(); });
    // This must run before `all` is pruned, since it finds there the lists and maps that lose
    // their names. They stay intact and are indexed again once their arguments are registered
    // anew.
    for (const TypeInfo* type : all) {
        if (!types.contains(type) && involves(type)) unnamed.push_back(type);
    }
    std::erase_if(all, involves);
    std::erase_if(unnamed, [&](const TypeInfo* type) { return types.contains(type); });
    for (const TypeInfo* type : types) {
        auto& blank = const_cast<TypeInfo&>(*type);
        const Kind kind = blank.kind;
        // The description is reset in place instead of removed, because pointers to it may still
        // be held. Its kind survives, so that it can be registered again.
        blank = TypeInfo();
        blank.kind = kind;
    }
}

// Never destroyed, since static objects hold descriptions.
Registry& TheRegistry() {
    // Built on first use, so static objects may ask for it during their own initialisation, in
    // whatever order that happens.
    static Registry& registry = *new Registry;
    return registry;
}

}  // namespace

TypeInfo& detail::NewType(Kind kind, std::initializer_list<const TypeInfo*> arguments) {
    Registry& registry = TheRegistry();
    const std::scoped_lock lock(registry.mutex);
    TypeInfo& type = registry.storage.emplace_back();
    type.kind = kind;
    type.arguments = arguments;
    if (kind == Kind::List || kind == Kind::Map) {
        type.name = kind == Kind::List ? "List" : "Map";
        type.module = BuiltInModule;
    }
    // Other kinds do not wait here; records and enumerations join the list in `Begin`.
    if (kind == Kind::List || kind == Kind::Map || kind == Kind::Array) registry.unnamed.push_back(&type);
    return type;
}

TypeInfo& detail::BuiltInType(Kind kind) {
    // Throws `std::out_of_range` for a kind without a built-in type, such as `Kind::List`.
    return *TheRegistry().builtIn.at(kind);
}

const TypeInfo& detail::RequireType(const std::type_info& type) {
    if (const TypeInfo* found = Types::Find(type)) return *found;
    throw std::logic_error(fmt::format("The class '{}' was not registered.", type.name()));
}

TypeModule::~TypeModule() {
    Registry& registry = TheRegistry();
    const std::scoped_lock lock(registry.mutex);
    std::vector<const TypeInfo*> stillUnnamed;
    // Goes through all waiting types, not just those of this module. One that is still not
    // registered stays for the end of a later module.
    for (const TypeInfo* type : registry.unnamed) {
        if (type->IsRegistered()) {
            registry.Index(*type);
        } else {
            stillUnnamed.push_back(type);
        }
    }
    registry.unnamed = std::move(stillUnnamed);
}

TypeInfo* TypeModule::Begin(const TypeInfo& type, const std::type_info& id, std::string_view name,
                            std::initializer_list<const TypeInfo*> arguments) {
    Registry& registry = TheRegistry();
    // A class that already has a description returns null, and the one passed in stays untouched.
    if (!registry.byClass.try_emplace(id, &type).second) return nullptr;
    auto& blank = const_cast<TypeInfo&>(type);
    blank.name = name;
    blank.module = module;
    blank.arguments = arguments;
    const std::scoped_lock lock(registry.mutex);
    registry.unnamed.push_back(&type);
    registry.registered.push_back(&type);
    return &blank;
}

ScopedTypes::ScopedTypes() {
    Registry& registry = TheRegistry();
    const std::scoped_lock lock(registry.mutex);
    // A count and not an iterator, since the vector may move its elements as it grows.
    mark = registry.registered.size();
}

ScopedTypes::~ScopedTypes() {
    Registry& registry = TheRegistry();
    const std::scoped_lock lock(registry.mutex);
    // With a mark of 40 and 43 types registered, the last three are forgotten. Scopes must
    // therefore end in the reverse order of their start, or a mark could lie past the end.
    const auto since = registry.registered.begin() + static_cast<std::ptrdiff_t>(mark);
    registry.Forget({since, registry.registered.end()});
    registry.registered.erase(since, registry.registered.end());
}

const std::vector<const TypeInfo*>& Types::All() {
    return TheRegistry().all;
}

const TypeInfo* Types::Find(std::string_view name) {
    const auto found = TheRegistry().byName.find(name);
    return found == TheRegistry().byName.end() ? nullptr : found->second;
}

const TypeInfo& Types::FindForContent(std::string_view name) {
    // An exact name wins even where the same text is also a short name. Otherwise the short name
    // must have a single candidate; the error for several names just the first two.
    if (const TypeInfo* exact = Find(name)) return *exact;
    const auto found = TheRegistry().byShortName.find(name);
    if (found == TheRegistry().byShortName.end()) throw std::invalid_argument(fmt::format("unknown type \"{}\"", name));
    const std::vector<const TypeInfo*>& candidates = found->second;
    if (candidates.size() > 1) {
        throw std::invalid_argument(
            fmt::format("\"{}\" may be \"{}\" or \"{}\"", name, candidates[0]->name, candidates[1]->name));
    }
    return *candidates.front();
}

const TypeInfo* Types::Find(const std::type_info& type) {
    const auto found = TheRegistry().byClass.find(type);
    return found == TheRegistry().byClass.end() ? nullptr : found->second;
}

void Types::Verify() {
    // Problems are gathered before throwing, so that one run reports them all.
    std::string problems;
    for (const TypeInfo* type : All()) {
        for (const TypeInfo::Base& base : type->bases) {
            if (!base.type->IsRegistered()) problems += fmt::format("\n  a base of {}", type->FullName());
        }
        for (const FieldInfo& field : type->fields) {
            if (!field.type->IsRegistered()) problems += fmt::format("\n  field {}.{}", type->FullName(), field.name);
        }
    }
    if (!problems.empty()) throw std::logic_error("These have a type that was not registered:" + problems);
}

}  // namespace engine
