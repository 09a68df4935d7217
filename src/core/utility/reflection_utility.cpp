/*
 * Turns the text of a type name into a registered type, and lists or resets values by type. A name
 * is first stripped of its version, culture and key parts and looked up as it stands. Only when
 * that fails does `Resolve` take it apart, replace a former base name, do the same for each
 * generic argument by recursion, and look up the rebuilt text. Former names come from the types'
 * own lists and from a map filled at run time, which has no lock, so additions must not run
 * alongside lookups.
 */
#include "core/utility/reflection_utility.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "core/exceptions.h"
#include "core/log.h"

namespace Halvenir::Utility {
namespace {

using engine::TypeInfo;

/// Names come from saves and patches, so the nesting of their arguments needs a bound.
constexpr int MaxArgumentDepth = 32;

/// From each former name that was added at run time to the current qualified name.
std::map<std::string, std::string, std::less<>> addedFormerNames;

/// A name taken apart: "Base`1[[Argument, Module]][], Module".
struct TypeName {
    std::string base;
    std::string genericTail;
    std::string arraySuffix;
    std::string module;

    // Cuts from the right: the module, then the array brackets, then the tail from the backtick
    // on. "Box`1[[A, M]][], N" gives base "Box", tail "`1[[A, M]]", suffix "[]" and module "N". As
    // the last comma counts, a generic name must bring its own module, or a comma inside its
    // arguments would be taken for the separator.
    static TypeName Parse(std::string_view text) {
        TypeName name;
        if (const size_t comma = text.rfind(','); comma != text.npos && comma > 0) {
            const std::string_view module = text.substr(comma + 1);
            if (const size_t start = module.find_first_not_of(' '); start != module.npos) {
                name.module = module.substr(start, module.find_last_not_of(' ') + 1 - start);
            }
            text = text.substr(0, comma);
        }
        for (; text.ends_with("[]"); text.remove_suffix(2)) name.arraySuffix += "[]";
        // Without a backtick `find` gives npos, so the base is the whole text and the tail below
        // is empty.
        name.base = text.substr(0, text.find('`'));
        name.genericTail = text.substr(name.base.size());
        return name;
    }

    std::string WithModule(const std::string& text) const { return module.empty() ? text : text + ", " + module; }
    std::string Text() const { return WithModule(base + genericTail + arraySuffix); }
};

// Names added at run time win over those that the types list themselves. The match is exact,
// module included, and a miss costs a pass over every registered type.
std::optional<std::string> CurrentNameOf(std::string_view formerName) {
    if (const auto added = addedFormerNames.find(formerName); added != addedFormerNames.end()) return added->second;
    for (const TypeInfo* type : engine::Types::All()) {
        if (std::ranges::count(type->formerNames, formerName) > 0) return type->QualifiedName();
    }
    return std::nullopt;
}

/// The texts between the second-level brackets of a generic tail.
std::vector<std::string_view> SplitArguments(std::string_view tail) {
    // "`2[[A, M],[B, N]]" gives "A, M" and "B, N". Deeper brackets stay within their argument:
    // "`1[[X`1[[Y, M]], M]]" gives the one text "X`1[[Y, M]], M". The views point into the tail,
    // which must not change while they are in use.
    constexpr int ArgumentLevel = 2;
    std::vector<std::string_view> arguments;
    int level = 0;
    size_t start = 0;
    for (size_t position = 0; position < tail.size(); ++position) {
        if (tail[position] == '[' && ++level == ArgumentLevel) start = position + 1;
        if (tail[position] == ']' && level-- == ArgumentLevel)
            arguments.push_back(tail.substr(start, position - start));
    }
    return arguments;
}

const TypeInfo* Resolve(std::string_view text, int depth);

/// Rewrites a generic name's tail with the current names of its arguments.
bool RenameArguments(TypeName& name, int depth) {
    const std::vector<std::string_view> arguments = SplitArguments(name.genericTail);
    // Also the case for a tail such as "`1", which has a count but no brackets.
    if (arguments.empty()) {
        Log::ErrorFormat("Invalid generic arguments format for type '{0}'. Passed arguments string was: '{1}'",
                         name.WithModule(name.base), name.genericTail);
        return false;
    }
    std::vector<std::string> renamed;
    for (const std::string_view argument : arguments) {
        const TypeInfo* type = Resolve(argument, depth + 1);
        if (!type) {
            Log::ErrorFormat("Unknown type '{0}' while resolving generic type.", argument);
            return false;
        }
        renamed.push_back(type->QualifiedName());
    }
    // Written only after every argument was found, so a failure leaves the name as it was. The
    // views in `arguments` refer to the old tail and are dead from here on.
    name.genericTail = fmt::format("`{0}[[{1}]]", renamed.size(), fmt::join(renamed, "],["));
    return true;
}

const TypeInfo* Resolve(std::string_view text, int depth) {
    // The outermost name has depth 0, so arguments nested 32 deep still resolve and the next level
    // gives null.
    if (text.empty() || depth > MaxArgumentDepth) return nullptr;
    const std::string stripped = ReflectionUtility::StripAssemblyFullyQualifiedTypeName(text);
    // A current name wins over an equal former name, and the common case ends here.
    if (const TypeInfo* type = engine::Types::Find(stripped)) return type;
    // A text that ends in its argument brackets has no module, and `Parse` would split it inside
    // them. Should `Throw` return, the name counts as unknown.
    if (stripped.ends_with("]]")) {
        Exceptions::Throw(std::invalid_argument(fmt::format(
            "Invalid type name exception for type '{0}'. Generic types names are required to have assembly name "
            "specified",
            text)));
        return nullptr;
    }

    TypeName name = TypeName::Parse(stripped);
    // The search leaves out arguments and array brackets, so one former name serves all forms of a
    // type. If "Old, M" stands for "New, N", then "Old[], M" becomes "New[], N".
    if (const std::optional<std::string> currentName = CurrentNameOf(name.WithModule(name.base))) {
        TypeName current = TypeName::Parse(*currentName);
        name.base = std::move(current.base);
        name.module = std::move(current.module);
        // Arguments in the text take precedence; those of the current name fill in when a plain
        // former name stands for a generic type.
        if (name.genericTail.empty()) name.genericTail = std::move(current.genericTail);
        name.arraySuffix += current.arraySuffix;
    }
    if (!name.genericTail.empty() && !RenameArguments(name, depth)) return nullptr;
    // Former names are replaced once and not followed in a chain, so each must lead straight to a
    // current name.
    return engine::Types::Find(name.Text());
}

/// The length of the version, culture or key part that the text begins with, or 0.
size_t LengthOfStrippedPart(std::string_view text) {
    constexpr std::string_view VersionCharacters = "0123456789.";
    constexpr std::string_view WordCharacters = "0123456789_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    constexpr std::pair<std::string_view, std::string_view> Parts[] = {
        {", Version=", VersionCharacters}, {", Culture=", WordCharacters}, {", PublicKeyToken=", WordCharacters}};

    for (const auto& [label, characters] : Parts) {
        if (text.starts_with(label)) return std::min(text.find_first_not_of(characters, label.size()), text.size());
    }
    return 0;
}

}  // namespace

const TypeInfo* ReflectionUtility::GetType(std::string_view name) {
    return engine::Types::Find(StripAssemblyFullyQualifiedTypeName(name));
}

const TypeInfo* ReflectionUtility::GetTypeIncludingFormerNames(std::string_view name) {
    return Resolve(name, 0);
}

// The former name is stored as given, while `Resolve` searches for the base, ", " and the module;
// it has to be written that way to be found. Adding the same pair again changes nothing.
void ReflectionUtility::AddFormerTypeName(std::string_view typeName, std::string_view formerName) {
    std::string currentName = StripAssemblyFullyQualifiedTypeName(typeName);
    const std::optional<std::string> known = CurrentNameOf(formerName);
    if (!known) {
        addedFormerNames.emplace(formerName, std::move(currentName));
    } else if (*known != currentName) {
        throw std::invalid_argument(fmt::format("The former name '{0}' already stands for '{1}'.", formerName, *known));
    }
}

void ReflectionUtility::AddFormerTypeName(const TypeInfo& type, std::string_view formerName) {
    AddFormerTypeName(type.QualifiedName(), formerName);
}

// Copies character by character and tests for a part at each comma, so parts inside generic
// arguments go too. "A, M, Version=1.0" becomes "A, M". The step is at least 1, which ensures that
// the loop ends.
std::string ReflectionUtility::StripAssemblyFullyQualifiedTypeName(std::string_view name) {
    std::string stripped;
    while (!name.empty()) {
        const size_t partLength = name.front() == ',' ? LengthOfStrippedPart(name) : 0;
        if (partLength == 0) stripped += name.front();
        name.remove_prefix(std::max<size_t>(partLength, 1));
    }
    return stripped;
}

engine::Boxed ReflectionUtility::CreateInstance(std::string_view typeName) {
    const TypeInfo* type = GetTypeIncludingFormerNames(typeName);
    return type ? type->Create() : engine::Boxed();
}

std::vector<const TypeInfo*> ReflectionUtility::GetInheritingTypes(const TypeInfo& baseType,
                                                                   const InheritingTypesFilter& filter) {
    std::vector<const TypeInfo*> found;
    for (const TypeInfo* type : engine::Types::All()) {
        // The base type passes its own `IsA` test, hence the comparison of addresses.
        if (!type->IsA(baseType) || (type == &baseType && !filter.includeBaseType)) continue;
        if ((type->isAbstract && !filter.includeAbstract) || (type->isInterface && !filter.includeInterfaces)) continue;
        if (!filter.module.empty() && type->module != filter.module) continue;
        const auto isBase = [type](const TypeInfo* excluded) { return type->IsA(*excluded); };
        if (std::ranges::none_of(filter.excludingDerivingFrom, isBase)) found.push_back(type);
    }
    return found;
}

void ReflectionUtility::ResetToDefault(engine::Value value) {
    // The new object is a temporary that lives until the end of the statement, long enough to be
    // copied from. The value must have a type; one without a copy function or a factory is left
    // alone.
    if (value.type->copy && value.type->factory) value.type->copy(value.address, value.type->factory().get());
}

}  // namespace Halvenir::Utility
